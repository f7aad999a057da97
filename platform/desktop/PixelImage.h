#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

// A small RGBA image on the CPU, rows bottom first (as textures take them),
// with the few painting operations the procedural sprites and textures use.
// Shapes are anti-aliased from their distance to each pixel's centre.
struct PixelImage {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;

    PixelImage() = default;
    PixelImage(glm::ivec2 size, glm::vec4 fill = glm::vec4(0.0f));

    glm::vec4 at(int x, int y) const;
    void set(int x, int y, glm::vec4 colour);
    // Blends colour over the pixel by coverage 0..1.
    void blend(int x, int y, glm::vec4 colour, float coverage);

    // Each fills where the shape's signed distance is below zero (pixels, y up).
    void fillCircle(glm::vec2 centre, float radius, glm::vec4 colour);
    void fillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 colour);
    void strokeLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 colour);
    void fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    void strokeCircle(glm::vec2 centre, float radius, float width, glm::vec4 colour);
};

}  // namespace kf
