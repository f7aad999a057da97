/*
 * Stores an agent's destination for the crowd to read at its next update, and registers the agent
 * with the navigation world.
 */
#include "platform/nav/NavAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace kf {

void NavAgent::setDestination(const glm::vec3& target) {
    // Repeating an unchanged target raises no flag, so it can be set every frame without
    // replanning.
    if (!hasDestination_ || target != destination_) destinationChanged_ = true;
    if (!hasDestination_) remainingDistance_ = glm::distance(transform().position(), target);
    destination_ = target;
    hasDestination_ = true;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    destinationChanged_ = true;
    remainingDistance_ = 0.0f;
}

void NavAgent::awake() {
    if (auto* nav = engine().service<NavWorld>()) nav->add(*this);
}

void NavAgent::onDestroy() {
    if (auto* nav = engine().service<NavWorld>()) nav->remove(*this);
}

}  // namespace kf
