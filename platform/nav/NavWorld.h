#pragma once
#include <cstddef>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavSettings.h"

namespace kf {

class NavAgent;
class NavObstacle;
class Scene;

// Path finding: the navigation mesh of the scene and the crowd of agents.
//
//   engine.addSystem(std::make_shared<NavWorld>(NavSettings{}));
//
// When a scene with walkable ground (NavSurface) has loaded, the mesh is baked
// from it and the scene's NavObstacles are carved out; agents already in the
// scene join the crowd, later ones join when created. After every frame's
// updates the crowd moves the agents by the frame's scaled time.
class NavWorld : public EngineSystem {
public:
    explicit NavWorld(NavSettings settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    const NavSettings& settings() const { return settings_; }

    // Bakes the mesh from the scene's active NavSurfaces; false when there are none.
    bool bake(Scene& scene);
    bool baked() const;

    // The nearest point on the mesh within maxDistance (horizontally and vertically).
    std::optional<glm::vec3> nearestPoint(const glm::vec3& point, float maxDistance) const;

    // Registration, called by the components themselves.
    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    void add(NavObstacle& obstacle);
    void remove(NavObstacle& obstacle);

    std::size_t agentCount() const;      // agents walking in the crowd
    std::size_t obstacleCount() const;   // obstacles blocking now

    void afterUpdate(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;

private:
    struct Impl;
    NavSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kf
