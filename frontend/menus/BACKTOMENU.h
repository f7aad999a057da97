#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace keepfall {

// Back to the main menu: every frame the back key is held, a full-screen
// advertisement is requested and the return to "menu" starts (0.5 s). The tap
// sound plays through an audio source on its own object.
class BACKTOMENU : public kf::ComponentOf<BACKTOMENU> {
public:
    kf::AudioClipPtr menuTapSfx;

    void update() override;
};

}  // namespace keepfall
