#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Camera.h"
#include "platform/core/EngineSystem.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

namespace kf {

class Collider;
class Rigidbody;

// The scene's physics: bodies, ray casts and trigger contacts.
//
//   engine.addSystem(std::make_shared<PhysicsWorld>());
//   if (auto hit = engine.service<PhysicsWorld>()->raycast(camera->screenPointToRay(pixel)))
//       if (hit->object->tag() == "Battle ground") ...
//
// (what the pointer is over: kf::hitUnderPointer, platform/physics/PointerRay.h)
//
// Before each frame's updates the world copies moved transforms to their
// colliders, then runs as many fixed steps as the scaled clock has advanced
// (none at time scale 0). After each step dynamic bodies write their pose and
// velocity back, and trigger contacts that began in it are reported.
//
// Static and dynamic colliders, and every trigger, live in the physics
// library's world; kinematic solid colliders (units) are kept in a tree of
// their own that only ray casts and triggers look into, so thousands of units
// cost no pair search among themselves or against the walls.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }

    // The first collider along the ray within maxDistance, triggers included.
    // Colliders of inactive objects are never hit. Poses are those of the
    // frame's start (plus objects created since).
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kNoLimit) const;
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kNoLimit) const;

    // Registration, called by the components themselves.
    void add(Collider& collider);
    void remove(Collider& collider);
    void attach(Rigidbody& body);

    std::size_t colliderCount() const;
    std::uint64_t stepCount() const;

    void beforeUpdate(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;

private:
    struct Impl;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kf
