#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace kf::ui {

class Canvas;

// The rectangle of an interface element, placed inside its parent's rectangle
// (the nearest ancestor with a RectTransform or a root Canvas). Anchors are
// fractions of the parent (0,0 bottom left .. 1,1 top right); the pivot is a
// fraction of this rectangle; anchoredPosition moves the pivot away from the
// anchors' pivot point and sizeDelta adds to the size between the anchors,
// both in canvas units. With equal anchors sizeDelta is simply the size.
class RectTransform : public ComponentOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // In canvas units, relative to the canvas origin (bottom left of a screen canvas).
    Rect rect() const;
    glm::vec2 size() const { return rect().size; }
    // In screen pixels, origin bottom left (screen-space canvases).
    Rect screenRect() const;
    // The pivot in screen pixels; setting it moves anchoredPosition (dragging a panel).
    glm::vec2 position() const;
    void setPosition(glm::vec2 screenPixels);
    // Gives the rectangle this size in canvas units under its current anchors.
    void setSize(glm::vec2 size);
    // Fills the parent, inset by the given canvas units on every side.
    void stretch(float inset = 0.0f);

    // The parent's rectangle in canvas units (an empty rect at the origin when there is none).
    Rect parentRect() const;
    // The nearest canvas at or above this element, or nullptr.
    const Canvas* canvas() const;
    float scaleFactor() const;
};

}  // namespace kf::ui
