#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Rect.h"

namespace kf::ui {

class RectTransform;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Base of the containers that place their active children (those with a
// RectTransform) inside their own rectangle. Layout runs in every late update,
// and at once through layout() when a caller needs the positions this frame.
// Children are placed by anchoring them to the container's lower-left corner.
class LayoutGroup : public Component {
public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    virtual void layout() = 0;
    void lateUpdate() override { layout(); }

protected:
    std::vector<RectTransform*> activeChildren() const;
    // The container's rectangle less its padding, in canvas units, relative to its lower-left corner.
    Rect contentArea() const;
    // Places a child so that its rectangle is `area`, given relative to the container's lower-left corner.
    void place(RectTransform& child, const Rect& area) const;
};

// A row or column of children, spacing apart. A child keeps its own size
// (sizeDelta) unless the group controls that axis: across the flow it then
// fills the content area, along the flow the children share it equally.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;

protected:
    void layoutAlong(int axis);  // 0: left to right, 1: top to bottom
};

}  // namespace kf::ui
