#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace kf {

class NavObstacle;
class NavSurface;
struct NavSettings;

// Walkable input for the bake: world-space triangles.
struct NavTriangles {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> indices;     // three per triangle
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool empty() const { return indices.empty(); }
    void addBox(const glm::mat4& boxToWorld);  // the unit box -0.5..0.5, transformed
};

// The walkable surfaces' boxes as triangles.
NavTriangles surfaceTriangles(const std::vector<NavSurface*>& surfaces);

// The area an obstacle takes from the mesh: a box turned about the vertical
// axis, grown by the agents' radius (the mesh keeps agents' centres that far
// from walls) and reaching a little below its base so that it cuts the ground
// it stands on.
struct ObstacleBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yaw = 0.0f;  // radians
};
ObstacleBox obstacleBox(const NavObstacle& obstacle, const NavSettings& settings);

// The box cut into pieces no wider than 2 x maxHalfExtent along x and z: the
// tile cache updates at most eight tiles for one obstacle, so a long wall is
// carved as a row of short ones.
std::vector<ObstacleBox> obstaclePieces(const ObstacleBox& box, float maxHalfExtent);

}  // namespace kf
