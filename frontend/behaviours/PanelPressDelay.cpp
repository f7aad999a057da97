/*
 * Locks a panel through its canvas group until the delay has passed and no early press is still
 * held. Each update detects an opening first, then tracks early presses, and last sets the lock
 * from both.
 */
#include "frontend/behaviours/PanelPressDelay.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"

namespace keepfall {

void PanelPressDelay::awake() {
    if (!object().get<kf::ui::CanvasGroup>()) object().add<kf::ui::CanvasGroup>();
    setOpen(false);
}

void PanelPressDelay::update() {
    const kf::Clock& clock = engine().clock();
    // Last run in frame 10 and now in 15, the panel finds 15 instead of 11 and starts the delay
    // again.
    if (lastFrame_ == 0 || clock.frameCount != lastFrame_ + 1) {
        openedTicks_ = clock.unscaledTicks;
        pressFromBefore_ = pointerHeld();
    }
    lastFrame_ = clock.frameCount;
    const bool waiting = clock.unscaledTicks - openedTicks_ < kf::Clock::toTicks(delay);
    if (waiting && pressBegan()) pressFromBefore_ = true;
    // Letting go clears the mark even during the delay, so only a press still held keeps the panel
    // locked afterwards.
    if (!pointerHeld()) pressFromBefore_ = false;
    setOpen(!waiting && !pressFromBefore_);
}

bool PanelPressDelay::pointerHeld() const {
    const kf::Input& input = engine().input();
    return input.getMouseButton(0) || input.touchCount() > 0;
}

bool PanelPressDelay::pressBegan() const {
    const kf::Input& input = engine().input();
    const auto& touches = input.touches();
    return input.getMouseButtonDown(0) ||
           std::any_of(touches.begin(), touches.end(), [](const kf::Touch& t) { return t.phase == kf::TouchPhase::Began; });
}

void PanelPressDelay::setOpen(bool open) {
    if (auto* group = object().get<kf::ui::CanvasGroup>()) group->interactable = open;
}

}  // namespace keepfall
