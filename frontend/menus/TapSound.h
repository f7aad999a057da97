#pragma once
#include "platform/audio/AudioClip.h"

namespace kf {
class Component;
}

namespace keepfall {

// The tap sound of every menu component: the clip goes to the audio source on
// the component's own object, which starts only if it is not already playing.
// Without a source or a clip nothing plays.
void playSfx(kf::Component& self, const kf::AudioClipPtr& clip);

}  // namespace keepfall
