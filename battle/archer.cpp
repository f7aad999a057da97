#include "battle/archer.h"

#include <cmath>

#include "battle/Arrow.h"
#include "battle/Character.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace keepfall {

void archer::awake() {
    arrowSpawner = object().findDescendant("Arrow spawner");
    animationArrow = object().findDescendant("Animation arrow");
}

void archer::start() { animator_ = object().get<kf::Animator>(); }

void archer::update() {
    if (!animator_) return;
    const float t = std::fmod(animator_->currentState().normalizedTime, 1.0f);
    if (t >= 0.95f && animator_->getBool("Attacking") && !shooting) startRoutine(Shoot());
    if (kf::Object* inHand = animationArrow.get()) inHand->setActive(t > 0.25f && t < 0.95f);
}

kf::Routine archer::Shoot() {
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

void archer::lateUpdate() {
    if (addArrowForce && newArrow && arrowSpawner) launch();
}

void archer::launch() {
    const Character* unit = object().get<Character>();
    if (!unit) return;
    const glm::vec3 from = transform().position();
    const kf::Object* target = unit->currentTarget.get();
    const glm::vec3 aim = target ? target->transform().position() : unit->castleAttackPosition;
    const float d = glm::distance(from, aim);
    shootingForce = d;
    const glm::vec3 force = transform().transformDirection(launchForce(d, aim.y - from.y));
    if (auto* body = newArrow->get<kf::Rigidbody>()) body->addForce(force);
    addArrowForce = false;
}

}  // namespace keepfall
