#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace keepfall {

// Keeps a panel's buttons from being pressed by a player who was busy with
// what lay under it: for `delay` seconds after the panel opens its buttons
// take no press, nor does a press begun before it opened or within that time,
// however long it is held. Counted on the unscaled clock, since the panels
// that need it stop the game clock. Locks the panel through its CanvasGroup
// (added if missing). Opening is the first frame it runs after one it did
// not (hidden or new).
class PanelPressDelay : public kf::ComponentOf<PanelPressDelay> {
public:
    float delay = 0.6f;

    void awake() override;
    void update() override;

private:
    bool pointerHeld() const;
    bool pressBegan() const;
    void setOpen(bool open);

    std::uint64_t lastFrame_ = 0;      // the last frame it ran; 0: never
    std::int64_t openedTicks_ = 0;     // unscaled clock at the opening
    bool pressFromBefore_ = false;     // a press held since before the delay ran out
};

}  // namespace keepfall
