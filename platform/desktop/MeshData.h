#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles on the CPU. Every triangle (a, b, c) has cross(b - a, c - a)
// pointing out of the surface; in the engine's left-handed frame such a
// triangle appears clockwise on screen when it faces the camera.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    void addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
    // Appends a quad a-b-c-d given counter-clockwise as seen from outside
    // in a right-handed drawing, i.e. with cross(b - a, d - a) outward.
    void addQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
    std::uint16_t addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
};

// The primitive shapes, sized like a common 3D toolkit's: unit cube, sphere of
// diameter 1, cylinder and capsule 2 high and 1 across, plane 10 x 10 facing
// up, quad 1 x 1 facing back (-Z, toward a camera looking along +Z).
MeshData makeCube();
MeshData makeSphere(int segments = 16, int rings = 12);
MeshData makeCylinder(int segments = 16);
MeshData makeCapsule(int segments = 16, int ringsPerCap = 5);
MeshData makePlane(int cells = 10);
MeshData makeQuad();
// A cone 2 high on a base of diameter 1, its base at y = -1 and tip at y = 1.
MeshData makeCone(int segments = 16);
// A round shape's mesh of few sides (for things a few pixels across) widened
// so that its cross-section covers as much as the circle's: a square on the
// same corners covers two thirds of it, and a unit drawn so would look thin.
// `upward` widens it along y too (a sphere of two rings).
MeshData widenedToCircle(MeshData mesh, int segments, bool upward = false);
// A flat ring lying on y = 0 between two radii (selection and range markers).
MeshData makeRing(float inner = 0.4f, float outer = 0.5f, int segments = 32);

}  // namespace kf
