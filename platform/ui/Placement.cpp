/*
 * Builds common placements and copies one onto a RectTransform. applyTo() overwrites all five
 * layout values, so nothing the rectangle held before survives.
 */
#include "platform/ui/Placement.h"

#include "platform/ui/RectTransform.h"

namespace kf::ui {

Placement Placement::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return {anchor, anchor, anchor, position, size};
}

Placement Placement::centered(glm::vec2 size, glm::vec2 offset) {
    return {glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), offset, size};
}

Placement Placement::fill(float inset) {
    // The anchors already span the parent, so size is a difference: inset 5 makes it 10 smaller
    // each way.
    return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(-2.0f * inset)};
}

Placement Placement::sized(glm::vec2 size) { return centered(size); }

void Placement::applyTo(RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

}  // namespace kf::ui
