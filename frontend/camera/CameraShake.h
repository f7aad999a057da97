#pragma once
#include "platform/core/Component.h"

namespace kf {
class Engine;
class Scene;
}  // namespace kf

namespace keepfall {

// A short shake of the view of the camera on its object: a jolt of
// `strength` world units that dies away over `kSeconds` of game time (a
// paused game holds it). It nudges the camera's view, never its transform,
// so the camera's own controls are untouched. The player can turn shaking off
// in the settings (`keys::kCameraShake`).
class CameraShake : public kf::ComponentOf<CameraShake> {
public:
    static constexpr float kSeconds = 0.45f;

    // Shakes the scene's main camera, unless the player turned shaking off.
    static void kick(kf::Scene& scene, float strength);
    // The player's choice as kept in the store: on unless turned off.
    static bool wanted(const kf::Engine& engine);

    void lateUpdate() override;
    bool shaking() const { return left_ > 0.0f; }

private:
    float strength_ = 0.0f;
    float left_ = 0.0f;  // seconds of the shake still to run
};

}  // namespace keepfall
