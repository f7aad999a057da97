/*
 * Releases one arrow per attack draw and launches it. update() watches the animation and starts
 * Shoot(), which makes the copy and raises addArrowForce; lateUpdate() then applies the force and
 * clears the flag.
 */
#include "battle/ArrowShooter.h"

#include <cmath>

#include "battle/Arrow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/physics/Rigidbody.h"

namespace keepfall {

void ArrowShooter::awake() {
    arrowSpawner = object().findDescendant("Arrow spawner");
    animationArrow = object().findDescendant("Animation arrow");
}

void ArrowShooter::start() { animator_ = object().get<kf::Animator>(); }

void ArrowShooter::update() {
    if (!animator_) return;
    // The fraction is the place within the current loop: 3.97 gives 0.97, past the release mark of
    // 0.95.
    const float t = std::fmod(animator_->currentState().normalizedTime, 1.0f);
    // shooting stays true for half a second, so the several frames between 0.95 and 1 don't each
    // release an arrow.
    if (t >= 0.95f && animator_->getBool("Attacking") && !shooting) startRoutine(Shoot());
    kf::setShown(animationArrow, t > 0.25f && t < 0.95f);
}

kf::Routine ArrowShooter::Shoot() {
    shooting = true;
    if (arrow) {
        if (kf::Object* spawner = arrowSpawner.get()) {
            kf::Object& copy =
                scene().instantiate(*arrow, spawner->transform().position(), spawner->transform().rotation());
            newArrow = &copy;
            if (auto* projectile = copy.get<Arrow>()) projectile->arrowOwner = &object();
        }
    }
    addArrowForce = true;
    co_await kf::seconds(0.5f);
    shooting = false;
}

void ArrowShooter::lateUpdate() {
    if (addArrowForce && newArrow && arrowSpawner) launch();
}

void ArrowShooter::launch() {
    const std::optional<glm::vec3> local = localLaunchForce();
    // The flag stays raised, so the launch is tried again next frame.
    if (!local) return;
    const glm::vec3 force = transform().transformDirection(*local);
    if (auto* body = newArrow->get<kf::Rigidbody>()) body->addForce(force);
    addArrowForce = false;
}

}  // namespace keepfall
