#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/Crowd.h"
#include "platform/nav/NavSettings.h"

namespace kf {

class BakedNavMesh;
class NavAgent;
class WorkerPool;

// The crowd of agents walking on one baked mesh: it moves NavAgents toward
// their destinations, keeps them apart and writes their poses back.
class NavCrowd {
public:
    NavCrowd(BakedNavMesh& mesh, const NavSettings& settings);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Agents known to the crowd; each walks while it is enabled and active.
    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    void forgetAll();

    // Reads the agents' fields and destinations, moves them by dt, writes their
    // transforms back. The crowd's per-agent steps share the workers.
    void update(float dt, WorkerPool& workers);

    // The mesh changed (an obstacle came or went): agents whose path fell
    // short of their destination plan again.
    void meshChanged();

    std::size_t walking() const;

private:
    struct Member;
    void sync(Member& m);
    void join(Member& m);
    void leave(Member& m);
    void applyParams(Member& m);
    void steer(Member& m);
    void requestTarget(Member& m);
    void stop(Member& m);
    void writeBack(Member& m, float dt);
    float remainingAlongPath(const Member& m) const;
    Crowd::AgentParams paramsFor(const Member& m) const;

    BakedNavMesh& mesh_;
    const NavSettings& settings_;
    Crowd crowd_;
    std::vector<Member> members_;  // side by side, walked twice a frame; each agent knows its place here
};

}  // namespace kf
