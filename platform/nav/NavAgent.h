#pragma once
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// A path-finding agent: walks its object over the navigation mesh to a
// destination, around obstacles and other agents.
//
//   agent->isStopped = false;
//   agent->setDestination(target->transform().position());
//   if (glm::distance(position, target) <= agent->stoppingDistance) ...
//
// The agent brakes and stops once within `stoppingDistance` of its
// destination (along its path) and goes on if the destination moves away.
// `isStopped` halts it in place (it keeps its destination and is still pushed
// aside by others). A disabled agent leaves its transform alone and leaves the
// crowd; enabled again it joins where its object then stands. Agents move
// after every frame's updates, on the scaled clock, and turn toward where they
// walk at `angularSpeed`.
class NavAgent : public ComponentOf<NavAgent> {
public:
    float speed = 3.5f;          // top speed, units per second
    float acceleration = 8.0f;   // units per second squared
    float angularSpeed = 120.0f; // degrees per second
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0.0f;
    bool isStopped = false;

    void setDestination(const glm::vec3& target);
    void resetPath();  // forgets the destination; the agent brakes to a halt
    bool hasDestination() const { return hasDestination_; }
    const glm::vec3& destination() const { return destination_; }

    // Distance left along the path to the destination (0 without one). Updated
    // as the agent moves; straight-line until the first move after setDestination.
    float remainingDistance() const { return remainingDistance_; }
    const glm::vec3& velocity() const { return velocity_; }

    void awake() override;
    void onDestroy() override;

private:
    friend class NavCrowd;  // moves the agent and reports back
    friend class NavWorld;
    static constexpr std::size_t kNowhere = std::size_t(-1);
    // Where the navigation world and its crowd keep this agent (checked against
    // the list: a copy of an agent carries its original's places).
    std::size_t worldPlace_ = kNowhere;
    std::size_t crowdPlace_ = kNowhere;
    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool destinationChanged_ = false;
    float remainingDistance_ = 0.0f;
    glm::vec3 velocity_{0.0f};
};

}  // namespace kf
