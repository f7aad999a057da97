/*
 * Turns mouse and touch input into pointer events on interface objects. Each frame with something
 * to do, beforeUpdate stores one draw order in frameOrder_ and runs either the touches or the
 * mouse through process(), which hit-tests it and then updates hover, press, drag and release.
 * Each Pointer carries its hover chain, pressed element and drag target between frames as
 * ObjectRefs, tested for null on use because handlers may destroy objects. Press, click, drag and
 * select events go to the nearest ancestor with a live handler. The selected object is shared by
 * all pointers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace kf::ui {

namespace {
// A handler that is not live is passed over, so the search goes on to its parents.
bool live(const Component& c) { return c.enabled() && c.object().activeInHierarchy(); }

template <typename Handler>
bool handles(const Object& o) {
    for (const auto& c : o.components())
        if (componentCast<Handler>(c.get()) && live(*c)) return true;
    return false;
}

// The element hit or its nearest ancestor that answers the event.
template <typename Handler>
Object* handlerFor(Object* from) {
    for (Object* o = from; o; o = o->transform().parent())
        if (handles<Handler>(*o)) return o;
    return nullptr;
}

// Calls every live handler on the object. By index: a handler may add components.
template <typename Handler, typename Call>
void execute(Object* target, Call call, bool evenIfInactive = false) {
    if (!target) return;
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        if (auto* h = componentCast<Handler>(&c); h && (evenIfInactive || live(c))) call(*h);
    }
}

bool hitTestable(const DrawItem& item) {
    return item.graphic->raycastTarget && !item.canvas->worldSpace() && CanvasGroup::blocksRaycastsAt(*item.object);
}

std::vector<Object*> hitsAt(const std::vector<DrawItem>& order, glm::vec2 screen, bool firstOnly) {
    std::vector<Object*> hits;
    // The draw order runs back to front, so walking it in reverse meets the topmost graphic first.
    // An object with several graphics is reported once.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!hitTestable(*it) || !it->rect->screenRect().contains(screen)) continue;
        if (std::find(hits.begin(), hits.end(), it->object) != hits.end()) continue;
        hits.push_back(it->object);
        if (firstOnly) break;
    }
    return hits;
}

bool contains(const std::vector<Object*>& chain, const Object* o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}
}  // namespace

std::vector<Object*> EventSystem::raycastAll(glm::vec2 screen) const {
    // Builds a fresh draw order, because frameOrder_ is filled only while beforeUpdate runs; each
    // call walks the scene's canvases again.
    return hitsAt(drawOrder(engine_.scene(), true), screen, false);
}

Object* EventSystem::raycast(glm::vec2 screen) const {
    const std::vector<Object*> hits = hitsAt(drawOrder(engine_.scene(), true), screen, true);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::pointerInput() const {
    // A held press counts even when the mouse rests, since its release still has to be noticed.
    const Input& in = engine_.input();
    return in.touchCount() > 0 || !touches_.empty() || mouse_.pressed || in.getMouseButtonDown(0) ||
           in.mousePosition() != mouse_.lastPosition;
}

void EventSystem::beforeUpdate(Engine&) {
    // With a resting pointer the hit test is skipped, so hover does not follow elements that move
    // under it unless pointerStays is set.
    if (!pointerStays && !pointerInput()) return;
    frameOrder_ = drawOrder(engine_.scene(), true);
    // A lifted touch stays for one more frame with its last hit, so isPointerOverUI can still
    // answer for it after the finger is gone.
    std::erase_if(touches_, [](const auto& entry) { return entry.second.lifted; });
    if (engine_.input().touchCount() > 0 || !touches_.empty()) {
        // While touches are active the mouse holds no hover or press; it takes over again once
        // touches_ is empty.
        leave(mouse_);
        processTouches();
    } else {
        processMouse();
    }
    // The items hold raw pointers, which must not outlive this pass.
    frameOrder_.clear();
}

void EventSystem::processMouse() {
    const Input& in = engine_.input();
    process(mouse_, in.mousePosition(), in.getMouseButtonDown(0), in.getMouseButton(0), false);
}

void EventSystem::processTouches() {
    const Input& in = engine_.input();
    for (const Touch& t : in.touches()) {
        auto [it, fresh] = touches_.try_emplace(t.fingerId);
        Pointer& p = it->second;
        if (fresh) {
            p.data.pointerId = t.fingerId;
            // Starting from the touch's own position makes its first delta zero and not a jump
            // from the origin.
            p.lastPosition = t.position;
        }
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch that began and ended between two frames still presses and clicks.
        const bool down = fresh || (t.phase == TouchPhase::Began && !p.pressed);
        process(p, t.position, down, !ended, ended);
        if (t.phase == TouchPhase::Canceled) p.data.eligibleForClick = false;
    }
    // A finger that vanished without an end leaves what it was over.
    for (auto& [id, p] : touches_) {
        const bool present = std::any_of(in.touches().begin(), in.touches().end(),
                                         [id = id](const Touch& t) { return t.fingerId == id; });
        // Runs as an ordinary lift at the last known position, so a pending press is released
        // there.
        if (!present && !p.lifted) process(p, p.lastPosition, false, false, true);
    }
}

void EventSystem::process(Pointer& p, glm::vec2 position, bool down, bool held, bool lifted) {
    const std::vector<Object*> hits = hitsAt(frameOrder_, position, true);
    Object* hit = hits.empty() ? nullptr : hits.front();
    p.data.position = position;
    p.data.delta = position - p.lastPosition;
    p.data.hit = hit;
    // The order matters: enter comes before down, and drag comes before release, so movement in
    // the lifting frame can still turn the press into a drag. A tap that is down and no longer
    // held in one frame passes through both press and release here.
    updateHover(p, hit);
    if (down) press(p, hit);
    if (p.pressed) drag(p);
    if (p.pressed && !held) release(p, hit);
    if (lifted) {
        updateHover(p, nullptr);
        p.lifted = true;
    }
    p.lastPosition = position;
}

void EventSystem::updateHover(Pointer& p, Object* hit) {
    // Hover covers the hit element and all its ancestors. Moving from a button's caption to its
    // background sends an exit to the caption alone, because the button is in both chains.
    std::vector<Object*> chain;
    for (Object* o = hit; o; o = o->transform().parent()) chain.push_back(o);
    std::vector<Object*> old;
    for (const ObjectRef& r : p.hoverChain)
        if (Object* o = r.get()) old.push_back(o);
    p.hoverChain.assign(chain.begin(), chain.end());
    for (Object* o : old)
        if (!contains(chain, o))  // also to an element hidden meanwhile, so it does not stay highlighted
            execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(p.data); }, true);
    for (Object* o : chain)
        if (!contains(old, o)) execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(p.data); });
}

void EventSystem::press(Pointer& p, Object* hit) {
    p.pressed = true;
    p.data.pressPosition = p.data.position;
    p.lastDragPosition = p.data.position;
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    // A press on empty space, or on something with no SelectHandler above it, passes null and ends
    // the current focus.
    setSelected(handlerFor<SelectHandler>(hit));
    // An element that handles only clicks must become pointerPress too, or release would have
    // nothing to click.
    Object* target = handlerFor<PointerDownHandler>(hit);
    if (target) execute<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.onPointerDown(p.data); });
    else target = handlerFor<PointerClickHandler>(hit);
    p.data.pointerPress = target;
    // Looked up apart from the pressed element, so a press on a button inside a draggable panel
    // can still drag the panel.
    p.data.pointerDrag = handlerFor<DragHandler>(hit);
}

void EventSystem::drag(Pointer& p) {
    Object* target = p.data.pointerDrag.get();
    if (!target) return;
    if (!p.data.dragging) {
        // Measured from the press position, so small jitter adds up to nothing and the press can
        // still end as a click.
        if (glm::distance(p.data.position, p.data.pressPosition) < dragThreshold) return;
        p.data.dragging = true;
        p.data.eligibleForClick = false;
        execute<BeginDragHandler>(target, [&](BeginDragHandler& h) { h.onBeginDrag(p.data); });
        // Dragging something other than the pressed element releases the press.
        if (Object* pressed = p.data.pointerPress.get(); pressed && pressed != target) {
            execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
            p.data.pointerPress = {};
        }
    }
    // A pointer held still keeps the drag going but sends no onDrag.
    if (p.data.position == p.lastDragPosition) return;
    // The first drag event carries the movement since the press, so a dragged panel keeps up with the pointer.
    const glm::vec2 frameDelta = p.data.delta;
    // With a threshold of 10 and two moves of 6 in a line, the first onDrag reports 12, not 6.
    p.data.delta = p.data.position - p.lastDragPosition;
    p.lastDragPosition = p.data.position;
    execute<DragHandler>(target, [&](DragHandler& h) { h.onDrag(p.data); });
    // Later handlers in this frame get the plain frame movement again.
    p.data.delta = frameDelta;
}

void EventSystem::release(Pointer& p, Object* hit) {
    Object* pressed = p.data.pointerPress.get();
    execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
    // The nearest click handler under the pointer must be the pressed object itself. Sliding off
    // and back before letting go still clicks, as long as no drag began.
    if (pressed && p.data.eligibleForClick && handlerFor<PointerClickHandler>(hit) == pressed)
        execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.onPointerClick(p.data); });
    if (p.data.dragging)
        execute<EndDragHandler>(p.data.pointerDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(p.data); });
    // Cleared only after the handlers, which read this same data.
    p.pressed = false;
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.data.pointerPress = {};
    p.data.pointerDrag = {};
}

void EventSystem::leave(Pointer& p) {
    // Ends a press with onPointerUp and no click. This runs on each frame with touches; once the
    // mouse has left, repeats find nothing pressed and an empty hover chain.
    if (p.pressed) {
        execute<PointerUpHandler>(p.data.pointerPress.get(), [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
        p.pressed = false;
        p.data.pointerPress = {};
        p.data.pointerDrag = {};
        p.data.dragging = false;
    }
    updateHover(p, nullptr);
    p.data.hit = {};
}

void EventSystem::sceneUnloaded(Engine&) {
    // State is dropped without calling exit, up or deselect handlers, so nothing carries over to
    // the next scene.
    mouse_ = Pointer{};
    touches_.clear();
    selected_ = {};
}

bool EventSystem::isPointerOverUI() const {
    // The first touch decides when there is one; the mouse is asked only without touches.
    if (const Touch* first = engine_.input().touch(0)) return isPointerOverUI(first->fingerId);
    return isPointerOverUI(PointerEventData::kMouse);
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    // Answers from the hit stored by the last process() call and does no hit test of its own; an
    // unknown finger gives false.
    if (pointerId == PointerEventData::kMouse) return bool(mouse_.data.hit);
    auto it = touches_.find(pointerId);
    return it != touches_.end() && bool(it->second.data.hit);
}

void EventSystem::setSelected(Object* object) {
    Object* old = selected_.get();
    if (old == object) return;
    // Set before the handlers run, so a handler that calls setSelected again starts from the new
    // selection.
    selected_ = object ? ObjectRef(object) : ObjectRef();
    // Focus always ends, even on an element hidden meanwhile.
    execute<DeselectHandler>(old, [](DeselectHandler& h) { h.onDeselect(); }, true);
    execute<SelectHandler>(object, [](SelectHandler& h) { h.onSelect(); });
}

bool isPointerOverUI(const Engine& engine) {
    const EventSystem* events = engine.service<EventSystem>();
    // An engine without an EventSystem answers false.
    return events && events->isPointerOverUI();
}

}  // namespace kf::ui
