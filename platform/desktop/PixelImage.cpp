/*
 * Stores 8-bit RGBA pixels and paints anti-aliased shapes on them. A shape passes its bounds and a
 * signed distance function, negative inside, to one shared painter, which turns the distance at
 * each pixel centre into coverage for blend. Writes outside the image are dropped, so shapes may
 * overhang its edges, but at needs coordinates within it.
 */
#include "platform/desktop/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kf {

PixelImage::PixelImage(glm::ivec2 s, glm::vec4 fill) : size(s), rgba(std::size_t(s.x) * s.y * 4) {
    for (int y = 0; y < s.y; ++y)
        for (int x = 0; x < s.x; ++x) set(x, y, fill);
}

glm::vec4 PixelImage::at(int x, int y) const {
    const std::uint8_t* p = &rgba[(std::size_t(y) * size.x + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void PixelImage::set(int x, int y, glm::vec4 c) {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * size.x + x) * 4];
    // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which
    // still cuts to 255.
    const glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v[i]);
}

void PixelImage::blend(int x, int y, glm::vec4 c, float coverage) {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return;
    const float a = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    if (a <= 0.0f) return;
    const glm::vec4 under = at(x, y);
    const float outA = a + under.a * (1.0f - a);
    // Alpha is not premultiplied, so the mix is divided by outA: white at half coverage on a clear
    // pixel gives 0.5 / 0.5 = 1, white at alpha 0.5, not grey.
    const glm::vec3 rgb = outA > 0.0f ? (glm::vec3(c) * a + glm::vec3(under) * under.a * (1.0f - a)) / outA : glm::vec3(0);
    set(x, y, {rgb, outA});
}

namespace {
// Paints a shape given by a signed distance function over the pixels of its bounds.
void paint(PixelImage& img, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour, const std::function<float(glm::vec2)>& distance) {
    const int x0 = std::max(0, int(std::floor(lo.x)) - 1), x1 = std::min(img.size.x - 1, int(std::ceil(hi.x)) + 1);
    const int y0 = std::max(0, int(std::floor(lo.y)) - 1), y1 = std::min(img.size.y - 1, int(std::ceil(hi.y)) + 1);
    // An edge through the pixel's centre gives coverage 0.5; half a pixel inside is full, half a
    // pixel outside none.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) img.blend(x, y, colour, 0.5f - distance({x + 0.5f, y + 0.5f}));
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // Clamping t rounds the line's ends, and the floor under the divisor turns a zero-length line
    // into a dot.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
}  // namespace

void PixelImage::fillCircle(glm::vec2 c, float r, glm::vec4 colour) {
    paint(*this, c - r, c + r, colour, [=](glm::vec2 p) { return glm::length(p - c) - r; });
}

void PixelImage::strokeCircle(glm::vec2 c, float r, float w, glm::vec4 colour) {
    paint(*this, c - r - w, c + r + w, colour, [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - w * 0.5f; });
}

void PixelImage::fillRoundedRect(glm::vec2 lo, glm::vec2 hi, float r, glm::vec4 colour) {
    const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f - r;
    paint(*this, lo, hi, colour, [=](glm::vec2 p) {
        // Only where both parts of q are positive does the corner's arc decide; elsewhere the
        // nearer straight side does.
        const glm::vec2 q = glm::abs(p - centre) - half;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

void PixelImage::strokeLine(glm::vec2 a, glm::vec2 b, float w, glm::vec4 colour) {
    paint(*this, glm::min(a, b) - w, glm::max(a, b) + w, colour, [=](glm::vec2 p) { return segmentDistance(p, a, b) - w * 0.5f; });
}

void PixelImage::fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    // The sign makes either order of corners paint the same; the three must differ, as each edge
    // length is a divisor.
    const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f ? 1.0f : -1.0f;
    paint(*this, glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), colour, [=](glm::vec2 p) {
        const auto side = [&](glm::vec2 u, glm::vec2 v) {
            const glm::vec2 e = v - u;
            return winding * (e.x * (p.y - u.y) - e.y * (p.x - u.x)) / glm::length(e);
        };
        const float inside = std::min({side(a, b), side(b, c), side(c, a)});
        return -inside;
    });
}

}  // namespace kf
