#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// On the music player: keeps its audio source enabled every frame, so the music
// is silenced only through the listener volume.
class musicPlayer : public kf::ComponentOf<musicPlayer> {
public:
    void update() override;
};

}  // namespace keepfall
