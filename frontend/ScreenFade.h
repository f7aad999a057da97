#pragma once
#include "platform/core/EngineSystem.h"

namespace keepfall {

// Every screen opens with a short fade from black: on each scene load, a
// cover over everything (it takes no pointer) that clears in a quarter of a
// second. The menus' own loading overlay darkens the screen they leave.
class ScreenFade : public kf::EngineSystem {
public:
    static constexpr float kSeconds = 0.25f;
    static constexpr int kSortOrder = 1000;  // over every canvas of the game

    void sceneLoaded(kf::Engine& engine) override;
};

}  // namespace keepfall
