#include "platform/desktop/MeshData.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace kf {

void MeshData::addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    // A band's quad at a pole has one triangle of no area: it would draw nothing
    // but still cost the rasteriser its setup, once per instance of thousands.
    const glm::vec3 pa = vertices[a].position;
    if (glm::length(glm::cross(vertices[b].position - pa, vertices[c].position - pa)) < 1e-7f) return;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshData::addQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

std::uint16_t MeshData::addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    vertices.push_back({p, n, uv});
    return std::uint16_t(vertices.size() - 1);
}

namespace {

// One face of a box: its outward normal n and two in-plane axes u, v with
// cross(u, v) = n, so corners (-u-v, +u-v, +u+v, -u+v) wind outward.
void addBoxFace(MeshData& m, const glm::vec3& n, const glm::vec3& u, const glm::vec3& v) {
    const glm::vec3 c = n * 0.5f;
    const auto a = m.addVertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    const auto b = m.addVertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    const auto cc = m.addVertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    const auto d = m.addVertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    m.addQuad(a, b, cc, d);
}

glm::vec3 around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

// A band of quads between two rings of vertices laid out segment by segment
// (segments + 1 each, the seam doubled for its texture coordinates). The
// rings go around with decreasing angle seen from above, lower ring first.
void stitchRings(MeshData& m, std::uint16_t lower, std::uint16_t upper, int segments) {
    for (int s = 0; s < segments; ++s)
        m.addQuad(std::uint16_t(lower + s), std::uint16_t(lower + s + 1), std::uint16_t(upper + s + 1),
                  std::uint16_t(upper + s));
}

// A flat disc at height y facing up (+1) or down (-1).
void addDisc(MeshData& m, float y, float radius, float facing, int segments) {
    const glm::vec3 n{0, facing, 0};
    const auto centre = m.addVertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto first = std::uint16_t(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const glm::vec3 d = around(glm::two_pi<float>() * float(s) / float(segments));
        m.addVertex(d * radius + glm::vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = std::uint16_t(first + s), b = std::uint16_t(first + s + 1);
        if (facing > 0) m.addTriangle(centre, b, a);
        else m.addTriangle(centre, a, b);
    }
}

}  // namespace

MeshData makeCube() {
    MeshData m;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    addBoxFace(m, x, y, z);
    addBoxFace(m, -x, z, y);
    addBoxFace(m, y, z, x);
    addBoxFace(m, -y, x, z);
    addBoxFace(m, z, x, y);
    addBoxFace(m, -z, y, x);
    return m;
}

MeshData makeSphere(int segments, int rings) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * float(r) / float(rings);  // 0 at the bottom
        const float y = -std::cos(polar), ring = std::sin(polar);
        for (int s = 0; s <= segments; ++s) {
            const float angle = -glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 n = around(angle) * ring + glm::vec3(0, y, 0);
            m.addVertex(n * 0.5f, n, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    for (int r = 0; r < rings; ++r)
        stitchRings(m, std::uint16_t(r * (segments + 1)), std::uint16_t((r + 1) * (segments + 1)), segments);
    return m;
}

MeshData makeCylinder(int segments) {
    MeshData m;
    for (float y : {-1.0f, 1.0f})
        for (int s = 0; s <= segments; ++s) {
            const glm::vec3 d = around(-glm::two_pi<float>() * float(s) / float(segments));
            m.addVertex(d * 0.5f + glm::vec3(0, y, 0), d, {float(s) / float(segments), y * 0.5f + 0.5f});
        }
    stitchRings(m, 0, std::uint16_t(segments + 1), segments);
    addDisc(m, 1.0f, 0.5f, 1.0f, segments);
    addDisc(m, -1.0f, 0.5f, -1.0f, segments);
    return m;
}

MeshData makeCapsule(int segments, int ringsPerCap) {
    MeshData m;
    // Rings from the bottom pole to the top pole; the two hemispheres sit
    // 0.5 below and above the centre, joined by the straight middle band.
    const int rings = ringsPerCap * 2 + 1;
    for (int r = 0; r <= rings; ++r) {
        const bool top = r > ringsPerCap;
        const float polar = glm::half_pi<float>() * float(top ? r - 1 : r) / float(ringsPerCap);
        const float ny = -std::cos(polar), ring = std::sin(polar);
        const float centre = top ? 0.5f : -0.5f;
        for (int s = 0; s <= segments; ++s) {
            const glm::vec3 n = around(-glm::two_pi<float>() * float(s) / float(segments)) * ring + glm::vec3(0, ny, 0);
            const glm::vec3 p = n * 0.5f + glm::vec3(0, centre, 0);
            m.addVertex(p, n, {float(s) / float(segments), p.y * 0.5f + 0.5f});
        }
    }
    for (int r = 0; r < rings; ++r)
        stitchRings(m, std::uint16_t(r * (segments + 1)), std::uint16_t((r + 1) * (segments + 1)), segments);
    return m;
}

MeshData makePlane(int cells) {
    MeshData m;
    const glm::vec3 up{0, 1, 0};
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float u = float(i) / float(cells), v = float(j) / float(cells);
            m.addVertex({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, up, {u, v});
        }
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = std::uint16_t(j * row + i);
            m.addQuad(a, std::uint16_t(a + row), std::uint16_t(a + row + 1), std::uint16_t(a + 1));
        }
    return m;
}

MeshData makeQuad() {
    MeshData m;
    addBoxFace(m, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    for (MeshVertex& v : m.vertices) {
        v.position.z = 0.0f;
        v.uv = {v.position.x + 0.5f, v.position.y + 0.5f};
    }
    return m;
}

MeshData widenedToCircle(MeshData mesh, int segments, bool upward) {
    const float n = float(segments);
    const float polygon = 0.5f * n * std::sin(glm::two_pi<float>() / n);  // its area on a circle of radius 1
    const float f = std::sqrt(glm::pi<float>() / polygon);
    const glm::vec3 scale{f, upward ? f : 1.0f, f};
    for (MeshVertex& v : mesh.vertices) v.position *= scale;
    return mesh;
}

MeshData makeCone(int segments) {
    MeshData m;
    // The side's normal leans up by radius / height (0.5 / 2).
    const float slope = 0.25f;
    for (int s = 0; s <= segments; ++s) {
        const glm::vec3 d = around(-glm::two_pi<float>() * float(s) / float(segments));
        const glm::vec3 n = glm::normalize(d + glm::vec3(0, slope, 0));
        const float u = float(s) / float(segments);
        m.addVertex(d * 0.5f + glm::vec3(0, -1, 0), n, {u, 0});
        m.addVertex({0, 1, 0}, n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = std::uint16_t(s * 2);
        m.addTriangle(a, std::uint16_t(a + 2), std::uint16_t(a + 1));
    }
    addDisc(m, -1.0f, 0.5f, -1.0f, segments);
    return m;
}

MeshData makeRing(float inner, float outer, int segments) {
    MeshData m;
    const glm::vec3 up{0, 1, 0};
    for (float radius : {outer, inner})
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / float(segments);
            m.addVertex(around(-glm::two_pi<float>() * u) * radius, up, {u, radius == outer ? 0.0f : 1.0f});
        }
    stitchRings(m, 0, std::uint16_t(segments + 1), segments);
    return m;
}

}  // namespace kf
