#include "content/battle/CastleLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall {

namespace {
using Shape = kf::MeshRenderer::Shape;
using tuning::PartLook;

constexpr float kStoneBlock = 2.5f;   // metres of wall one repeat of the stone texture covers
constexpr float kMerlonSpacing = 1.6f;
constexpr float kMerlonHeight = 0.9f;
const glm::vec4 kDoorWood{0.75f, 0.6f, 0.45f, 1.0f};
const glm::vec4 kPole{0.35f, 0.3f, 0.25f, 1.0f};

// A mesh in the look's frame, which measures in metres from the part's foot.
kf::MeshRenderer& piece(kf::Object& frame, const std::string& name, Shape shape, glm::vec3 centre, glm::vec3 size,
                        glm::vec4 colour, const std::string& texture = {}) {
    kf::Object& o = frame.createChild(name);
    o.transform().setLocalPosition(centre);
    o.transform().setLocalScale(size);
    auto& mesh = o.add<kf::MeshRenderer>();
    mesh.shape = shape;
    mesh.material().colour = colour;
    mesh.material().texture = texture;
    // Box faces map the texture once each: repeat it by the face's size so blocks keep their size.
    mesh.material().textureScale = glm::vec2(std::max({size.x, size.y, size.z}) / kStoneBlock);
    return mesh;
}

// A piece in the side's colour.
void sidePiece(kf::Object& frame, const std::string& name, Shape shape, glm::vec3 centre, glm::vec3 size,
               const CastleColours& c) {
    kf::MeshRenderer& mesh = piece(frame, name, shape, centre, size, c.side, "cloth");
    if (!c.sideTag.empty()) mesh.object().setTag(c.sideTag);
}

// A stretch of stone, built of segments about as long as it is high so that
// the texture keeps its proportions on the long faces.
void masonry(kf::Object& frame, glm::vec3 size, glm::vec3 centre, glm::vec4 stone) {
    const bool alongZ = size.z >= size.x;
    const float length = alongZ ? size.z : size.x;
    const int segments = std::max(1, int(std::round(length / size.y)));
    const float step = length / float(segments);
    for (int i = 0; i < segments; ++i) {
        const float along = -length / 2.0f + step * (float(i) + 0.5f);
        const glm::vec3 at = centre + (alongZ ? glm::vec3(0, 0, along) : glm::vec3(along, 0, 0));
        const glm::vec3 segment = alongZ ? glm::vec3(size.x, size.y, step) : glm::vec3(step, size.y, size.z);
        piece(frame, "Stone " + std::to_string(i), Shape::Box, at, segment, stone, "stone");
    }
}

// Battlements along the top of a stretch of wall of this footprint, standing at height top.
void battlements(kf::Object& frame, glm::vec2 footprint, float top, glm::vec4 stone) {
    const bool alongZ = footprint.y >= footprint.x;
    const float length = alongZ ? footprint.y : footprint.x, depth = alongZ ? footprint.x : footprint.y;
    const int count = std::max(2, int(length / kMerlonSpacing));
    const float step = length / float(count);
    for (int i = 0; i < count; ++i) {
        const float along = -length / 2.0f + step * (float(i) + 0.5f);
        const glm::vec3 at = alongZ ? glm::vec3(0, top + kMerlonHeight / 2, along) : glm::vec3(along, top + kMerlonHeight / 2, 0);
        const glm::vec3 size = alongZ ? glm::vec3(depth, kMerlonHeight, step * 0.55f) : glm::vec3(step * 0.55f, kMerlonHeight, depth);
        piece(frame, "Merlon " + std::to_string(i), Shape::Box, at, size, stone, "stone");
    }
}

void wall(kf::Object& frame, glm::vec3 size, const CastleColours& c) {
    masonry(frame, size, {0, size.y / 2, 0}, c.stone);
    battlements(frame, {size.x, size.z}, size.y, c.stone);
}

void tower(kf::Object& frame, glm::vec3 size, const CastleColours& c) {
    const float width = std::min(size.x, size.z);
    piece(frame, "Tower body", Shape::Cylinder, {0, size.y / 2, 0}, {width, size.y / 2, width}, c.stone, "stone");
    piece(frame, "Tower walk", Shape::Cylinder, {0, size.y + 0.3f, 0}, {width * 1.25f, 0.3f, width * 1.25f}, c.stone, "stone");
    sidePiece(frame, "Tower roof", Shape::Cone, {0, size.y + 2.1f, 0}, {width * 1.35f, 1.5f, width * 1.35f}, c);
}

void keep(kf::Object& frame, glm::vec3 size, const CastleColours& c) {
    piece(frame, "Keep body", Shape::Box, {0, size.y / 2, 0}, size, c.stone, "stone");
    // Battlements on all four edges of the roof.
    for (float side : {-1.0f, 1.0f}) {
        kf::Object& front = frame.createChild(side < 0 ? "Near battlements" : "Far battlements");
        front.transform().setLocalPosition({0, 0, side * (size.z / 2 - 0.4f)});
        battlements(front, {size.x, 0.8f}, size.y, c.stone);
        kf::Object& end = frame.createChild(side < 0 ? "Left battlements" : "Right battlements");
        end.transform().setLocalPosition({side * (size.x / 2 - 0.4f), 0, 0});
        battlements(end, {0.8f, size.z - 1.6f}, size.y, c.stone);
    }
    // The side's banner flies over the keep, square to the battle camera, and falls with it.
    piece(frame, "Banner pole", Shape::Cylinder, {0, size.y + 2.5f, 0}, {0.25f, 2.5f, 0.25f}, kPole);
    sidePiece(frame, "Banner", Shape::Box, {1.6f, size.y + 4.0f, 0}, {3.0f, 1.8f, 0.15f}, c);
}

void gate(kf::Object& frame, glm::vec3 size, const CastleColours& c) {
    // A gatehouse: two stone piers under a lintel, the wooden door between them.
    const float pier = size.z * 0.22f, lintel = size.y * 0.25f;
    for (float side : {-1.0f, 1.0f})
        piece(frame, side < 0 ? "Left pier" : "Right pier", Shape::Box, {0, size.y / 2, side * (size.z - pier) / 2},
              {size.x * 1.15f, size.y, pier}, c.stone, "stone");
    piece(frame, "Lintel", Shape::Box, {0, size.y - lintel / 2, 0}, {size.x * 1.15f, lintel, size.z - 2 * pier}, c.stone, "stone");
    piece(frame, "Door", Shape::Box, {0, (size.y - lintel) / 2, 0}, {size.x * 0.8f, size.y - lintel, size.z - 2 * pier},
          kDoorWood, "wood");
    battlements(frame, {size.x * 1.15f, size.z}, size.y, c.stone);
}
}  // namespace

void buildCastlePartLook(kf::Object& part, const tuning::CastlePartValues& plan, const CastleColours& colours) {
    // The part is scaled to its size; undo that so the pieces below measure in metres.
    kf::Object& frame = part.createChild(plan.name + " look");
    frame.transform().setLocalScale(1.0f / plan.size);
    switch (plan.look) {
        case PartLook::Wall: wall(frame, plan.size, colours); break;
        case PartLook::Tower: tower(frame, plan.size, colours); break;
        case PartLook::Keep: keep(frame, plan.size, colours); break;
        case PartLook::Gate: gate(frame, plan.size, colours); break;
    }
}

}  // namespace keepfall
