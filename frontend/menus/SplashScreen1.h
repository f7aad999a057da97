#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The first scene's spinner: turns `loadingspinner` 5 degrees about its own
// z axis every frame (a step per frame, not per second).
class SplashScreen1 : public kf::ComponentOf<SplashScreen1> {
public:
    static constexpr float kDegreesPerFrame = 5.0f;
    kf::ObjectRef loadingspinner;

    void update() override;
};

}  // namespace keepfall
