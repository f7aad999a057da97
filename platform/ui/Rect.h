#pragma once
#include <glm/glm.hpp>

namespace kf::ui {

// An axis-aligned rectangle: its lower-left corner and its size. Screen
// rectangles are in pixels with the origin at the bottom left, like input.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges included, so a pointer on a border counts as inside.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    Rect scaled(float factor) const { return {min * factor, size * factor}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace kf::ui
