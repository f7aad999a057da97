#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// The first scene: 3 s after it starts, shows the banner and loads the main menu.
class SplashScreen : public kf::ComponentOf<SplashScreen> {
public:
    static constexpr float kSeconds = 3.0f;

    void start() override;

private:
    kf::Routine handOver();
};

}  // namespace keepfall
