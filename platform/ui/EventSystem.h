#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/PointerEvents.h"

namespace kf {
class Engine;
class Object;
}  // namespace kf

namespace kf::ui {

// Turns the frame's mouse and touch input into pointer events on interface
// elements, before any component's update (add it with Engine::addSystem).
// While touches are present they are the pointers and the mouse is left
// alone (a phone reports its touches as mouse input too); otherwise the mouse
// with its primary button is the pointer.
//
// Hit test: the topmost element under the pointer among active, enabled
// graphics with raycastTarget on screen-space canvases, not below a canvas
// group that lets the pointer through. Events per pointer and frame, in this
// order: exit and enter (hover changes), down, begin drag, drag, up, click,
// end drag; a lifted finger then leaves its elements.
class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Pixels a pressed pointer must move before a drag begins (and its click is cancelled).
    float dragThreshold = 10.0f;
    // False where nothing can point (a headless run, driven by scripted
    // input): frames without pointer input are not hit-tested, and what the
    // pointer was over stays as its last input found it.
    bool pointerStays = true;

    void beforeUpdate(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;

    // Whether the primary pointer (the first touch while there are touches,
    // else the mouse) is over an element, as of this frame's input.
    bool isPointerOverUI() const;
    // The same for one pointer: PointerEventData::kMouse or a finger id of this frame.
    bool isPointerOverUI(int pointerId) const;
    // Every element under a screen point, topmost first, computed now.
    std::vector<Object*> raycastAll(glm::vec2 screen) const;
    Object* raycast(glm::vec2 screen) const;

    // Keyboard focus (an input field); setting it sends deselect and select.
    Object* selected() const { return selected_.get(); }
    void setSelected(Object* object);

private:
    struct Pointer {
        PointerEventData data;
        std::vector<ObjectRef> hoverChain;  // the element hit and its ancestors
        bool pressed = false;
        bool lifted = false;  // a finger lifted this frame, forgotten the next
        glm::vec2 lastPosition{0.0f};
        glm::vec2 lastDragPosition{0.0f};
    };
    bool pointerInput() const;  // the pointers moved, pressed, held or lifted this frame
    void processMouse();
    void processTouches();
    void process(Pointer& p, glm::vec2 position, bool down, bool held, bool lifted);
    void updateHover(Pointer& p, Object* hit);
    void press(Pointer& p, Object* hit);
    void drag(Pointer& p);
    void release(Pointer& p, Object* hit);
    // Ends a pointer's press and hover without a click (the mouse when touches take over).
    void leave(Pointer& p);

    Engine& engine_;
    std::vector<DrawItem> frameOrder_;  // this frame's hit-test order
    Pointer mouse_;
    std::map<int, Pointer> touches_;
    ObjectRef selected_;
};

// Whether the primary pointer is over the interface; false without an EventSystem.
bool isPointerOverUI(const Engine& engine);

}  // namespace kf::ui
