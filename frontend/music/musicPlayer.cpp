/*
 * Enables the audio source again at each update, undoing a disable made elsewhere.
 */
#include "frontend/music/musicPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace keepfall {

void musicPlayer::update() {
    if (auto* source = object().get<kf::AudioSource>()) source->setEnabled(true);
}

}  // namespace keepfall
