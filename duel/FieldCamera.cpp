/*
 * Copies the main camera's pose and lens to this object's own camera in each late update.
 */
#include "duel/FieldCamera.h"

#include "platform/core/Camera.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace keepfall::duel {

void FieldCamera::lateUpdate() {
    kf::Camera* own = object().get<kf::Camera>();
    const kf::Camera* main = kf::Camera::main(scene());
    // Without a main camera nothing is written, which is what preserves the last view.
    if (!own || !main || main == own) return;
    transform().setPosition(main->transform().position());
    transform().setRotation(main->transform().rotation());
    own->fieldOfView = main->fieldOfView;
    own->nearClip = main->nearClip;
    own->farClip = main->farClip;
}

}  // namespace keepfall::duel
