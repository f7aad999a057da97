/*
 * Gives the source its clip before checking whether to start it, and does nothing when the
 * component's object has no audio source.
 */
#include "frontend/menus/TapSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace keepfall {

void playSfx(kf::Component& self, const kf::AudioClipPtr& clip) {
    auto* source = self.object().get<kf::AudioSource>();
    if (!source) return;
    source->setClip(clip);
    if (!source->isPlaying()) source->play();
}

}  // namespace keepfall
