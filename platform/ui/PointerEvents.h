#pragma once
#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"

namespace kf::ui {

// One pointer (the mouse or a finger) as the EventSystem reports it to handlers.
struct PointerEventData {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;        // kMouse, or the touch's finger id
    glm::vec2 position{0.0f};      // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};         // movement since the previous event of this pointer
    glm::vec2 pressPosition{0.0f}; // where the current press began
    ObjectRef hit;                 // the topmost element under the pointer, if any
    ObjectRef pointerPress;        // the element the press went to
    ObjectRef pointerDrag;         // the element being dragged
    bool dragging = false;
    bool eligibleForClick = false; // a drag past the threshold cancels the click
};

// Pointer event interfaces. A component implements the ones it answers; the
// EventSystem delivers each event to the nearest object, from the element hit
// up through its parents, that has an active, enabled component implementing
// it, and there to every such component.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same element, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& e) = 0;
};
// e.delta is the pointer's movement in screen pixels since the last drag event.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& e) = 0;
};
// Keyboard focus: a press selects the nearest element with a SelectHandler
// (an input field) and deselects the previous one.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect() = 0;
};

}  // namespace kf::ui
