#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace kf::ui::test {

// An engine with the event system, a 1280x720 screen, a canvas at the
// reference resolution (one canvas unit = one pixel) and scripted input.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        engine.setInputSource(&input);
        events = &engine.addSystem(std::make_shared<EventSystem>(engine));
        root = &canvas(engine.scene(), "Canvas");
    }

    void frame() { engine.frame(1.0 / 60.0); }
    // A full primary click at a screen point, over three frames: move, press, release.
    void click(glm::vec2 p) {
        input.next(ScriptedInput::mouseMove(p));
        frame();
        input.next(ScriptedInput::mouseDown(p));
        frame();
        input.next(ScriptedInput::mouseUp(p));
        frame();
    }

    Engine engine;
    ScriptedInput input;
    EventSystem* events = nullptr;
    Object* root = nullptr;
};

// Writes every pointer event it gets as "<object> <event>" into a shared log.
class Recorder : public ComponentOf<Recorder>,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    explicit Recorder(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void onPointerEnter(const PointerEventData&) override { note("enter"); }
    void onPointerExit(const PointerEventData&) override { note("exit"); }
    void onPointerDown(const PointerEventData&) override { note("down"); }
    void onPointerUp(const PointerEventData&) override { note("up"); }
    void onPointerClick(const PointerEventData&) override { note("click"); }
    void onBeginDrag(const PointerEventData&) override { note("beginDrag"); }
    void onDrag(const PointerEventData& e) override {
        note("drag");
        lastDragDelta = e.delta;
    }
    void onEndDrag(const PointerEventData&) override { note("endDrag"); }

    glm::vec2 lastDragDelta{0.0f};

private:
    void note(const char* what) { log_->push_back(object().name() + " " + what); }
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace kf::ui::test
