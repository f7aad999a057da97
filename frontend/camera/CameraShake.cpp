#include "frontend/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "keys/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void CameraShake::kick(kf::Scene& scene, float strength) {
    kf::Camera* camera = kf::Camera::main(scene);
    if (!camera || !wanted(scene.engine())) return;
    kf::Object& eye = camera->object();
    CameraShake* shake = eye.get<CameraShake>();
    if (!shake) shake = &eye.add<CameraShake>();
    // A second blast during a shake starts it again at the harder of the two.
    shake->strength_ = shake->shaking() ? std::max(shake->strength_, strength) : strength;
    shake->left_ = kSeconds;
}

bool CameraShake::wanted(const kf::Engine& engine) {
    const auto* store = engine.service<kf::KeyValueStore>();
    return !store || !store->hasKey(keys::kCameraShake) || store->getInt(keys::kCameraShake) != 0;
}

void CameraShake::lateUpdate() {
    auto* camera = object().get<kf::Camera>();
    if (!camera || !shaking()) return;
    left_ = std::max(0.0f, left_ - deltaTime());
    // Three unrelated wobbles a few times a second, fading out with the time left.
    const float t = kSeconds - left_, fade = left_ / kSeconds;
    const float k = strength_ * fade * fade;
    camera->shake = k * glm::vec3(std::sin(t * 71.0f), 0.6f * std::sin(t * 53.0f + 1.3f), std::sin(t * 61.0f + 2.1f));
}

}  // namespace keepfall
