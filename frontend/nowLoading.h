#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// The loading overlay: a flat box in front of the menu camera that fades in
// while a scene change is pending. One per scene that wants the effect; it
// needs a kf::MeshRenderer on its object (the material's alpha is faded).
//
// A routine that is about to change the scene sets the class-wide flag, then
// waits before loading, and the overlay fades in during that wait:
//
//   nowLoading::canFade(engine()) = true;
//   co_await kf::seconds(0.5f);
//   engine().loadScene("scene1");
//
// The new scene's overlay clears the flag when it starts, hidden again.
class nowLoading : public kf::ComponentOf<nowLoading> {
public:
    // Where the overlay waits out of view, and where it covers the view.
    static constexpr float kHiddenHeight = -3.0f;
    static constexpr float kShownHeight = 7.5f;
    // Opacity gained per second of game time: opaque after about 0.5 s.
    static constexpr float kFadeRate = 2.0f;

    // A scene change is pending: fade the overlay in. One value per engine for its run.
    struct ClassWide {
        bool canFade = false;
    };
    static ClassWide& classWide(kf::Engine& engine);
    static bool& canFade(kf::Engine& engine) { return classWide(engine).canFade; }
    // This overlay has started its fade.
    bool fadeFlag = false;

    void start() override;
    void update() override;

private:
    kf::Routine fade();
    void setAlpha(float alpha);
};

}  // namespace keepfall
