/*
 * Turns the main camera in quarter steps and keeps a matching record in the store, which start()
 * sets back to 1 for each scene.
 */
#include "frontend/camera/camrotate.h"

#include <glm/gtc/quaternion.hpp>

#include "keys/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void camrotate::start() {
    if (auto* store = engine().service<kf::KeyValueStore>()) store->setInt(keys::kCamera, 1);
}

void camrotate::camrotation() {
    if (kf::Camera* camera = kf::Camera::main(scene())) {
        kf::Transform& t = camera->transform();
        t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(kTurnDegrees), glm::vec3(0, 1, 0)));
    }
    // The record flips even when no main camera was found; any value other than 1 becomes 1.
    if (auto* store = engine().service<kf::KeyValueStore>())
        store->setInt(keys::kCamera, store->getInt(keys::kCamera) == 1 ? 0 : 1);
}

}  // namespace keepfall
