#pragma once
#include <glm/glm.hpp>

namespace kf::ui {

class RectTransform;

// Where an element goes in its parent, for the builders in Builder.h.
// Positions and sizes are canvas units; anchors are fractions of the parent.
struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{160.0f, 30.0f};

    // Pinned to one point of the parent (anchor, also the pivot), offset by position.
    // at({0, 1}, {10, -10}, {200, 40}) is 10 units in from the top-left corner.
    static Placement at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Centred in the parent.
    static Placement centered(glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // Filling the parent, inset on every side.
    static Placement fill(float inset = 0.0f);
    // A size only: for children of a layout group, which places them.
    static Placement sized(glm::vec2 size);

    void applyTo(RectTransform& rect) const;
};

}  // namespace kf::ui
