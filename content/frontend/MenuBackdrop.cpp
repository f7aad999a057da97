/*
 * Builds a small, still battlefield from the same tuning values and castle parts as the real
 * battle, with a camera that circles it. menuBackdrop creates the root object and moves it to
 * kCentre before anything else, then hangs the ground, castles, soldiers, flags, trees, sky and
 * camera under it. Positions in the helpers are relative to that root, except the camera's look-at
 * point, which is in world space.
 */
#include "content/frontend/MenuBackdrop.h"

#include <string>
#include <vector>

#include "content/MeshParts.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/CastleLook.h"
#include "content/battle/SceneryKinds.h"
#include "frontend/behaviours/SimpleRotation.h"
#include "frontend/camera/FitWidthToScreen.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"

namespace keepfall::look {

namespace {
using Shape = kf::MeshRenderer::Shape;

// Out of the menu camera's reach (it sees a few units about the board).
constexpr glm::vec3 kCentre{0.0f, -400.0f, 0.0f};
// The distance to the centre is about 127.5, the square root of 55 squared plus 115 squared.
constexpr glm::vec3 kEye{0.0f, 55.0f, -115.0f};  // from the centre, before the turn
constexpr float kTurnSpeed = 3.0f;  // degrees a second: a full circle in two minutes

void castle(kf::Object& field, bool player) {
    const tuning::Battle& b = tuning::battle();
    // The player's half is at negative x and the enemy's at positive x, here and in the soldiers
    // and flags.
    const float side = player ? -1.0f : 1.0f;
    const CastleColours colours{player ? b.playerCastleColour : b.enemyCastleColour,
                                player ? b.playerSideColour : b.enemySideColour, {}};
    kf::Object& root = field.createChild(player ? "Player castle" : "Enemy castle");
    root.transform().setLocalPosition({side * b.castleX, 0.0f, 0.0f});
    for (const tuning::CastlePartValues& plan : b.castle) {
        kf::Object& part = root.createChild(plan.name);
        // The x offset is mirrored so that a positive one points towards the middle of the field
        // for both castles: an offset of 5 becomes +5 for the player on the left and -5 for the
        // enemy on the right.
        part.transform().setLocalPosition({-side * plan.offset.x, 0.0f, plan.offset.z});
        part.transform().setLocalEulerAngles({0, plan.yaw, 0});
        part.transform().setLocalScale(plan.size);
        buildCastlePartLook(part, plan, colours);
    }
}

// A few soldiers at ease in front of their castle, each with a disc in the side's colour.
void soldiers(kf::Object& field, bool player) {
    const tuning::Battle& b = tuning::battle();
    const glm::vec4 coat = player ? b.playerSideColour : b.enemySideColour;
    const float side = player ? -1.0f : 1.0f;
    for (int i = 0; i < 6; ++i) {
        // Six men stand 4 apart in z, from -10 to 10. Every second one is 2.5 nearer the middle,
        // which makes two staggered ranks starting 18 in from the castle's centre.
        const glm::vec3 at{side * (b.castleX - 18.0f - 2.5f * float(i % 2)), 0.0f, -10.0f + 4.0f * float(i)};
        kf::Object& man = field.createChild("Soldier");
        man.transform().setLocalPosition(at);
        // Each side is turned to face the other across the field.
        man.transform().setLocalEulerAngles({0.0f, player ? 90.0f : -90.0f, 0.0f});
        addMeshPart(man, "Disc", Shape::Cylinder, {0, 0.03f, 0}, {1.6f, 0.03f, 1.6f}, coat);
        addMeshPart(man, "Body", Shape::Capsule, {0, 1.0f, 0}, {1.0f, 0.9f, 0.8f}, coat);
        addMeshPart(man, "Head", Shape::Sphere, {0, 2.2f, 0}, glm::vec3(0.65f), rgb(237, 194, 153));
        addMeshPart(man, "Sword", Shape::Box, {0.65f, 1.4f, 0.3f}, {0.12f, 1.3f, 0.12f}, rgb(190, 195, 205));
    }
}

void flags(kf::Object& field) {
    const tuning::Battle& b = tuning::battle();
    for (float x : {-40.0f, 40.0f})
        for (float z : {-27.0f, 27.0f}) {
            kf::Object& pole = field.createChild("Flag");
            pole.transform().setLocalPosition({x, 0.0f, z});
            addMeshPart(pole, "Pole", Shape::Cylinder, {0, 3.0f, 0}, {0.25f, 3.0f, 0.25f}, rgb(90, 77, 64));
            // The cloth's offset of 0.9 is half its width of 1.8, so its inner edge meets the
            // pole.
            addMeshPart(pole, "Cloth", Shape::Box, {0.9f, 5.2f, 0.0f}, {1.8f, 1.4f, 0.08f},
                        x < 0 ? b.playerSideColour : b.enemySideColour, "cloth");
        }
}

// Gives 40 points around the field. Each long side has two rows of eight, at 42 and 54 from the
// middle line, the outer row shifted by 12 so its trees fill the gaps of the inner one. Each short
// end adds four at x 80, from z -18 to 18.
std::vector<glm::vec3> treePoints() {
    std::vector<glm::vec3> points;
    for (float side : {-1.0f, 1.0f})
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 8; ++i)
                points.push_back({-84.0f + 24.0f * float(i) + float(row) * 12.0f, 0.0f, side * (42.0f + 12.0f * float(row))});
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < 4; ++k) points.push_back({side * 80.0f, 0.0f, -18.0f + 12.0f * float(k)});
    return points;
}

void ground(kf::Object& field, const SceneryKind& kind) {
    const tuning::Battle& b = tuning::battle();
    // The plane mesh is 10 units across at scale 1, hence the division by 10.
    kf::Object& grass = addMeshPart(field, "Field", Shape::Plane, {0, 0, 0}, {b.groundSize.x / 10.0f, 1, b.groundSize.y / 10.0f},
                                    b.groundColour, "grass");
    // The grass repeats once per 8 units, with the ground's y on the first texture axis: a ground
    // of 160 by 80 gives a scale of 10 by 20.
    grass.get<kf::MeshRenderer>()->material().textureScale = glm::vec2(b.groundSize.y, b.groundSize.x) / 8.0f;
    // The surrounding land lies 0.05 lower, so the two planes don't flicker where they overlap.
    addMeshPart(field, "Country", Shape::Plane, {0, -0.05f, 0}, {120.0f, 1.0f, 120.0f}, kind.terrain, kind.texture);
}

void circlingCamera(kf::Object& field, int depth) {
    kf::Object& pivot = field.createChild("Backdrop pivot");
    // The pivot turns and the camera is its child, so the camera keeps its distance and goes on
    // facing the middle.
    pivot.add<SimpleRotation>().speed = kTurnSpeed;
    kf::Object& eye = pivot.createChild("Backdrop camera");
    eye.transform().setLocalPosition(kEye);
    // This is a world position, so the field must already stand at kCentre; otherwise the camera
    // would get the wrong angle. The aim is 12 above the ground.
    eye.transform().lookAt(kCentre + glm::vec3(0.0f, 12.0f, 0.0f));
    auto& camera = eye.add<kf::Camera>();
    camera.fieldOfView = 45.0f;
    camera.depth = depth;
    // Both castles stay in view on a tall window.
    auto& fit = eye.add<FitWidthToScreen>();
    // The half width reaches 12 past each castle's centre, measured at the camera's distance from
    // the middle of the field.
    fit.halfWidth = tuning::battle().castleX + 12.0f;
    fit.distance = glm::length(kEye);
}
}  // namespace

kf::Object& menuBackdrop(kf::Scene& scene, int depth) {
    const SceneryKind& meadow = sceneryKinds()[0];
    kf::Object& field = scene.create("Menu backdrop");
    // The move has to come before circlingCamera, which aims from the camera's world position.
    field.transform().setPosition(kCentre);
    ground(field, meadow);
    castle(field, true);
    castle(field, false);
    soldiers(field, true);
    soldiers(field, false);
    flags(field);
    kf::Object& trees = field.createChild("Trees");
    scatterScenery(trees, treePoints(), meadow.item);
    addSky(field, meadow);
    circlingCamera(field, depth);
    return field;
}

}  // namespace keepfall::look
