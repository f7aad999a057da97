#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// On a canvas with a cover over the whole screen: the cover clears over
// `seconds` of real time (a new screen is often paused behind its first
// panel), then the canvas goes. The cover is the first kf::ui::Image under
// its object, whose alpha it fades.
class FadeIn : public kf::ComponentOf<FadeIn> {
public:
    float seconds = 0.25f;

    void update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace keepfall
