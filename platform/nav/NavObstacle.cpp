/*
 * Registers each obstacle with the navigation world on waking and withdraws it on destruction, if
 * that service exists.
 */
#include "platform/nav/NavObstacle.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace kf {

void NavObstacle::awake() {
    if (auto* nav = engine().service<NavWorld>()) nav->add(*this);
}

void NavObstacle::onDestroy() {
    if (auto* nav = engine().service<NavWorld>()) nav->remove(*this);
}

}  // namespace kf
