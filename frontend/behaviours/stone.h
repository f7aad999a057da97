#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Destroys its object 0.8 s of game time after it starts (a thrown stone, debris).
class stone : public kf::ComponentOf<stone> {
public:
    static constexpr float kLifetime = 0.8f;

    void start() override;
};

}  // namespace keepfall
