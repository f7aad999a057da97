/*
 * Owns the baked mesh and its crowd for the loaded scene, and keeps lists of agents and obstacles
 * that outlive both. Components may register before or after the bake: baking adds the listed
 * agents to the new crowd and carves the listed obstacles. Once a mesh exists, each frame applies
 * obstacle changes to it, rebuilds a few tiles and then lets the crowd move the agents. Unloading
 * a scene drops mesh and crowd but leaves the lists, which components leave as they are destroyed.
 */
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/SwapRemove.h"
#include "platform/nav/BakedNavMesh.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"

namespace kf {

namespace {
// Tiles rebuilt per frame after obstacles change: a castle part touches a few.
constexpr int kTilesPerFrame = 4;
}  // namespace

struct NavWorld::Impl {
    struct Blocker {
        NavObstacle* obstacle = nullptr;
        std::vector<dtObstacleRef> refs;  // its pieces in the tile cache; none while not blocking
        bool complained = false;
    };

    explicit Impl(const NavSettings& settings) : settings(settings) {}

    const NavSettings& settings;
    std::unique_ptr<BakedNavMesh> mesh;
    // Holds a reference to the mesh, so it is declared after it and is destroyed first.
    std::unique_ptr<NavCrowd> crowd;
    std::vector<NavAgent*> agents;  // they join a new crowd in this order
    bool holds(const NavAgent& a) const { return a.worldPlace_ < agents.size() && agents[a.worldPlace_] == &a; }
    std::vector<Blocker> blockers;
    std::vector<dtObstacleRef> removals;  // pieces of obstacles gone since the last frame
    bool tilesPending = false;

    void syncBlockers() {
        for (dtObstacleRef ref : removals) mesh->removeObstacle(ref);
        tilesPending |= !removals.empty();
        removals.clear();
        // An obstacle none of whose pieces fitted keeps refs empty and is tried again every frame;
        // one carved in part is not retried until it has been unblocked.
        for (Blocker& b : blockers) {
            const bool wanted = b.obstacle->activeAndEnabled();
            if (wanted && b.refs.empty()) block(b);
            if (!wanted && !b.refs.empty()) unblock(b);
        }
    }

    // The factor 0.35 limits a piece to 0.7 of a tile's width, so even turned by 45 degrees it
    // spans 0.7 x 1.414 = 0.99 tiles and crosses at most one tile border per axis. With the
    // default settings the limit is 0.35 x 48 x 0.25 = 4.2.
    void block(Blocker& b) {
        // Pieces small enough that each touches at most four tiles.
        const float maxHalf = 0.35f * float(settings.tileSize) * settings.cellSize;
        bool complete = true;
        for (const ObstacleBox& piece : obstaclePieces(obstacleBox(*b.obstacle, settings), maxHalf)) {
            const dtObstacleRef ref = mesh->addObstacle(piece);
            if (ref) b.refs.push_back(ref);
            complete &= ref != 0;
        }
        if (!complete && !b.complained)
            spdlog::warn("navigation: no room for all of the obstacle of \"{}\" (at most {} pieces)",
                         b.obstacle->object().name(), settings.maxObstacles);
        b.complained = !complete;
        tilesPending = true;
    }

    void unblock(Blocker& b) {
        for (dtObstacleRef ref : b.refs) mesh->removeObstacle(ref);
        b.refs.clear();
        tilesPending = true;
    }

    void rebuildTiles(int maxTiles) {
        if (!tilesPending) return;
        // Until the mesh reports that it is done, the flag stays set and later frames go on; only
        // then are agents with partial paths told to replan.
        if (!mesh->rebuildTiles(maxTiles)) return;
        tilesPending = false;
        crowd->meshChanged();
    }

    void drop() {
        // The crowd goes before the mesh it refers to. Piece refs belong to the old mesh, and
        // emptying them makes the next bake carve the obstacles anew.
        crowd.reset();
        mesh.reset();
        removals.clear();
        tilesPending = false;
        for (Blocker& b : blockers) b.refs.clear();
    }
};

// Impl keeps a reference to settings_, which must therefore stay declared before impl_.
NavWorld::NavWorld(NavSettings settings) : settings_(settings), impl_(std::make_unique<Impl>(settings_)) {}

NavWorld::~NavWorld() = default;

bool NavWorld::bake(Scene& scene) {
    impl_->drop();
    const NavTriangles ground = surfaceTriangles(scene.findObjectsOfType<NavSurface>());
    impl_->mesh = BakedNavMesh::bake(ground, settings_);
    if (!impl_->mesh) return false;
    impl_->crowd = std::make_unique<NavCrowd>(*impl_->mesh, settings_);
    for (NavAgent* a : impl_->agents) impl_->crowd->add(*a);
    impl_->syncBlockers();
    // Loading takes the whole rebuild at once, where afterUpdate spreads it over frames.
    impl_->rebuildTiles(std::numeric_limits<int>::max());
    return true;
}

bool NavWorld::baked() const { return impl_->mesh != nullptr; }

std::optional<glm::vec3> NavWorld::nearestPoint(const glm::vec3& point, float maxDistance) const {
    if (!impl_->mesh) return std::nullopt;
    // The search box finds polygons whose bounds reach it; the point on them may lie farther.
    const auto found = impl_->mesh->nearestPoint(point, glm::vec3(maxDistance));
    // With maxDistance 1, a point 0.8 off along both x and z lies inside the search box but 1.13
    // away, so it is refused.
    if (!found || glm::distance(glm::vec2(found->x, found->z), glm::vec2(point.x, point.z)) > maxDistance ||
        std::abs(found->y - point.y) > maxDistance)
        return std::nullopt;
    return found;
}

void NavWorld::add(NavAgent& agent) {
    if (impl_->holds(agent)) return;
    agent.worldPlace_ = impl_->agents.size();
    impl_->agents.push_back(&agent);
    if (impl_->crowd) impl_->crowd->add(agent);
}

void NavWorld::remove(NavAgent& agent) {
    if (!impl_->holds(agent)) return;
    // The agent moved into the freed slot must learn its new index, or holds() would no longer
    // recognise it.
    swapRemove(impl_->agents, agent.worldPlace_, [](NavAgent* moved, std::size_t at) { moved->worldPlace_ = at; });
    agent.worldPlace_ = NavAgent::kNowhere;
    if (impl_->crowd) impl_->crowd->remove(agent);
}

void NavWorld::add(NavObstacle& obstacle) {
    auto& list = impl_->blockers;
    if (std::none_of(list.begin(), list.end(), [&](const Impl::Blocker& b) { return b.obstacle == &obstacle; }))
        list.push_back(Impl::Blocker{&obstacle, {}, false});
}

// Must run before the obstacle dies, since syncBlockers reads every listed obstacle each frame.
void NavWorld::remove(NavObstacle& obstacle) {
    auto& list = impl_->blockers;
    auto it = std::find_if(list.begin(), list.end(), [&](const Impl::Blocker& b) { return b.obstacle == &obstacle; });
    if (it == list.end()) return;
    // Taken out of the mesh with the next frame, or never if the scene goes first.
    impl_->removals.insert(impl_->removals.end(), it->refs.begin(), it->refs.end());
    list.erase(it);
}

std::size_t NavWorld::agentCount() const { return impl_->crowd ? impl_->crowd->walking() : 0; }

std::size_t NavWorld::obstacleCount() const {
    return std::size_t(std::count_if(impl_->blockers.begin(), impl_->blockers.end(),
                                     [](const Impl::Blocker& b) { return !b.refs.empty(); }));
}

void NavWorld::afterUpdate(Engine& engine) {
    if (!impl_->mesh) return;
    impl_->syncBlockers();
    impl_->rebuildTiles(kTilesPerFrame);
    impl_->crowd->update(engine.clock().deltaTime(), engine.workers());
}

void NavWorld::sceneLoaded(Engine& engine) {
    if (engine.scene().findObjectOfType<NavSurface>()) bake(engine.scene());
}

void NavWorld::sceneUnloaded(Engine&) { impl_->drop(); }

}  // namespace kf
