/*
 * Finds the children a container lays out, measures its padded area and turns each target
 * rectangle into anchors, offset and size. layoutAlong() makes two passes: the first fixes the
 * sizes and their total, the second moves a cursor along the main axis. They can't be merged,
 * since alignment needs the leftover length before the first child is placed.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace kf::ui {

std::vector<RectTransform*> LayoutGroup::activeChildren() const {
    std::vector<RectTransform*> out;
    for (Object* child : object().transform().children())
        if (child->activeSelf())
            if (RectTransform* r = child->get<RectTransform>()) out.push_back(r);
    return out;
}

Rect LayoutGroup::contentArea() const {
    const RectTransform* own = object().get<RectTransform>();
    const glm::vec2 size = own ? own->size() : glm::vec2(0.0f);
    return {{padding.left, padding.bottom}, size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom)};
}

void LayoutGroup::place(RectTransform& child, const Rect& area) const {
    child.anchorMin = child.anchorMax = glm::vec2(0.0f);
    child.sizeDelta = area.size;
    // anchoredPosition locates the pivot, not the corner: an area 40 wide at x = 10 with pivot 0.5
    // gives 30.
    child.anchoredPosition = area.min + area.size * child.pivot;
}

void LinearLayoutGroup::layoutAlong(int axis) {
    const std::vector<RectTransform*> children = activeChildren();
    if (children.empty()) return;
    const int cross = 1 - axis;
    const bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = axis == 0 ? childControlHeight : childControlWidth;
    const Rect content = contentArea();
    const float n = float(children.size());
    // The gaps come off first: a length of 320 with 3 children and spacing 10 leaves 300, so 100
    // each.
    const float sharedLength = (content.size[axis] - spacing * (n - 1.0f)) / n;

    std::vector<glm::vec2> sizes;
    float total = spacing * (n - 1.0f);
    for (RectTransform* child : children) {
        glm::vec2 size = child->size();
        if (controlMain) size[axis] = sharedLength;
        if (controlCross) size[cross] = content.size[cross];
        total += size[axis];
        sizes.push_back(size);
    }

    const glm::vec2 align = alignmentFactors(childAlignment);
    // About zero when the group controls the main axis, as the shares fill it; negative when the
    // children overflow.
    const float free = content.size[axis] - total;
    // Rows run left to right; columns run top to bottom.
    float cursor = axis == 0 ? content.min.x + free * align.x : content.max().y - free * (1.0f - align.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const glm::vec2 size = sizes[i];
        glm::vec2 min;
        min[cross] = content.min[cross] + (content.size[cross] - size[cross]) * align[cross];
        if (axis == 0) {
            min.x = cursor;
            cursor += size.x + spacing;
        } else {
            // A column's cursor marks the child's top edge, while a Rect starts at the lower one.
            min.y = cursor - size.y;
            cursor -= size.y + spacing;
        }
        place(*children[i], {min, size});
    }
}

}  // namespace kf::ui
