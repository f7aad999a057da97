/*
 * Turns scene components into plain geometry for the navigation mesh. Surfaces become world-space
 * triangles, twelve per box, gathered with their bounds in one mesh for the bake. An obstacle
 * becomes a box that turns only about the vertical axis, which is then cut into a grid of smaller
 * boxes before it is carved.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSettings.h"
#include "platform/nav/NavSurface.h"

namespace kf {

namespace {

glm::mat4 localBox(const Transform& t, const glm::vec3& center, const glm::vec3& size) {
    return t.localToWorld() * glm::translate(glm::mat4(1.0f), center) * glm::scale(glm::mat4(1.0f), size);
}

}  // namespace

void NavTriangles::addBox(const glm::mat4& boxToWorld) {
    const int base = int(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z side, which is the numbering kFaces relies on:
        // corner 6 is (-0.5, 0.5, 0.5).
        const glm::vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        const glm::vec3 p = glm::vec3(boxToWorld * glm::vec4(corner, 1.0f));
        // Bounds start at the first corner; starting from their zero defaults would stretch them
        // to the origin.
        if (base == 0 && i == 0) min = max = p;
        min = glm::min(min, p);
        max = glm::max(max, p);
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    // Wound so that the top face's normal points up: Recast takes faces
    // whose normal is near enough to up as floor, and the rest as walls.
    static constexpr int kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // top (+y)
        {0, 1, 5}, {0, 5, 4},  // bottom
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
    };
    for (const auto& f : kFaces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
}

NavTriangles surfaceTriangles(const std::vector<NavSurface*>& surfaces) {
    NavTriangles out;
    for (const NavSurface* s : surfaces) out.addBox(localBox(s->transform(), s->center, s->size));
    return out;
}

ObstacleBox obstacleBox(const NavObstacle& obstacle, const NavSettings& settings) {
    const Transform& t = obstacle.transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const glm::vec3 half = obstacle.size * scale * 0.5f;
    const glm::vec3 forward = t.forward();
    ObstacleBox box;
    box.yaw = std::atan2(forward.x, forward.z);
    box.center = t.transformPoint(obstacle.center);
    // Lowering the centre and growing the half height by the same amount keeps the top in place
    // and drops the base by agentMaxClimb: a box from 0 to 2 with a climb of 0.4 spans -0.4 to 2.
    box.center.y -= settings.agentMaxClimb * 0.5f;
    box.halfExtents = {half.x + settings.agentRadius, half.y + settings.agentMaxClimb * 0.5f, half.z + settings.agentRadius};
    return box;
}

std::vector<ObstacleBox> obstaclePieces(const ObstacleBox& box, float maxHalfExtent) {
    // A half extent of 9 with a limit of 4.2 gives ceil(2.14) = 3 pieces of half extent 3, centred
    // at -6, 0 and 6. The lower bound of 1 keeps a box of zero width as one piece.
    const int across = std::max(1, int(std::ceil(box.halfExtents.x / maxHalfExtent)));
    const int along = std::max(1, int(std::ceil(box.halfExtents.z / maxHalfExtent)));
    const glm::vec3 right{std::cos(box.yaw), 0.0f, -std::sin(box.yaw)};
    const glm::vec3 forward{std::sin(box.yaw), 0.0f, std::cos(box.yaw)};
    ObstacleBox piece = box;
    piece.halfExtents.x = box.halfExtents.x / float(across);
    piece.halfExtents.z = box.halfExtents.z / float(along);
    std::vector<ObstacleBox> out;
    for (int i = 0; i < across; ++i)
        for (int k = 0; k < along; ++k) {
            const float x = -box.halfExtents.x + float(2 * i + 1) * piece.halfExtents.x;
            const float z = -box.halfExtents.z + float(2 * k + 1) * piece.halfExtents.z;
            piece.center = box.center + right * x + forward * z;
            out.push_back(piece);
        }
    return out;
}

}  // namespace kf
