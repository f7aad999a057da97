/*
 * Turns wheel and pinch input into one count of notches, positive for nearer, and moves the camera
 * along its view by the clamped change in distance. The pinch is read as the change in finger span
 * since the previous frame, so that span is the one state kept between frames. Every move goes
 * through one method that carries the pan limits along with the camera.
 */
#include "frontend/camera/CameraZoom.h"

#include <algorithm>

#include "frontend/camera/CamController.h"
#include "frontend/camera/CameraBehaviors.h"
#include "frontend/camera/CameraBorderRestrict.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace keepfall {

std::optional<float> CameraZoom::distance() const {
    // Height divided by the downward part of the view direction: at height 60 with forward.y at
    // -0.6, the ground is 100 units ahead.
    const float down = -transform().forward().y;
    if (down <= 0.0f) return std::nullopt;
    return transform().position().y / down;
}

void CameraZoom::update() {
    const float notches = wheelNotches() + pinchNotches();
    const std::optional<float> now = distance();
    if (notches == 0.0f || !now) return;
    // From 50 with a zoom speed of 5, three notches ask for 35 and get 40, the default `nearest`.
    // From 130, zooming out clamps to 120, which would lead nearer, so the check below drops it.
    const float wanted = std::clamp(*now - notches * CamController::zoomSpeed(engine()), nearest, farthest);
    // Already beyond a limit (panned there): the zoom only leads back.
    if ((notches > 0.0f && wanted >= *now) || (notches < 0.0f && wanted <= *now)) return;
    moveBy(transform().forward() * (*now - wanted));
}

float CameraZoom::wheelNotches() const {
    const float scroll = engine().input().scrollDelta();
    if (scroll == 0.0f || kf::ui::isPointerOverUI(engine())) return 0.0f;
    return scroll;
}

float CameraZoom::pinchNotches() {
    const kf::Input& input = engine().input();
    const auto* events = engine().service<kf::ui::EventSystem>();
    const kf::Touch* a = input.touch(0);
    const kf::Touch* b = input.touch(1);
    const auto held = [](const kf::Touch* t) {
        return t && t->phase != kf::TouchPhase::Ended && t->phase != kf::TouchPhase::Canceled;
    };
    const bool onField = input.touchCount() == 2 && held(a) && held(b) &&
                         !(events && (events->isPointerOverUI(a->fingerId) || events->isPointerOverUI(b->fingerId)));
    // Forgetting the span keeps the next pinch from being measured against an old one, which would
    // make the zoom jump.
    if (!onField) {
        pinchSpan_.reset();
        return 0.0f;
    }
    const float span = glm::distance(a->position, b->position);
    // A finger just down starts a new pinch from where the two are now.
    const bool fresh = a->phase == kf::TouchPhase::Began || b->phase == kf::TouchPhase::Began;
    const float widened = pinchSpan_ && !fresh ? span - *pinchSpan_ : 0.0f;
    pinchSpan_ = span;
    return widened / pinchPixelsPerNotch;
}

void CameraZoom::moveBy(glm::vec3 offset) {
    transform().setPosition(transform().position() + offset);
    // The limits shift by the same ground offset as the camera; left behind, they would hold it to
    // the old rectangle. The markers keep their height.
    if (auto* border = object().get<CameraBorderRestrict>()) {
        for (kf::ObjectRef* marker : {&border->X1, &border->X2, &border->Z1, &border->Z2})
            if (kf::Object* o = marker->get()) o->transform().setPosition(o->transform().position() + offset * glm::vec3(1, 0, 1));
    }
    if (auto* pan = object().get<CameraBehaviors>()) {
        pan->BoundLeft += offset.x;
        pan->BoundRight += offset.x;
        pan->BoundTop += offset.z;
        pan->BoundBottom += offset.z;
    }
}

}  // namespace keepfall
