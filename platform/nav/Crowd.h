#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <DetourPathQueue.h>
#include <glm/glm.hpp>

#include "platform/nav/NavSettings.h"
#include "platform/nav/VelocitySampler.h"

namespace kf {

class BakedNavMesh;
class WorkerPool;

// Local steering of many agents over one mesh, built from Detour's path
// corridors, local boundaries, path queue and velocity sampling. It does what
// the library's own crowd does, but spreads the costly parts over frames so
// that a battle of 2,000 units fits a frame's budget:
//   - neighbours come from a flat grid rebuilt each update (no hashing),
//     and each agent looks for them every second update;
//   - the corners of a path are found again when the path changed, when the
//     agent nears its next corner, and otherwise every sixth update;
//   - avoidance is sampled for one agent in `avoidanceInterval` per update;
//     the others keep their last sampled correction on their new heading;
//   - agents that hold still sample nothing;
//   - new paths are planned for at most a few dozen agents per update, so
//     an order to every agent spreads over a few frames;
//   - path validity is checked only after the mesh changed.
// The per-agent steps run over the worker threads, each step for every agent
// before the next: all steer from where every agent stood at the update's
// start, avoid the others as they meant to go and then move, so no agent sees
// another's move of the same update and the thread count changes nothing.
// Path planning (one search queue) runs on the calling thread.
class Crowd {
public:
    struct AgentParams {
        float radius = 0.5f;
        float height = 2.0f;
        float maxSpeed = 3.5f;
        float maxAcceleration = 8.0f;
    };
    // Where an agent's path stands.
    enum class Goal : std::uint8_t {
        Hold,      // no path: brakes and stands (still pushed by others)
        Planning,  // waits for its first stretch of path
        Queued,    // walks the first stretch, the rest is being searched
        Following, // walks a path to its target (or as near as the mesh allows)
    };
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxNeighbours = 6;

    struct Agent {
        bool active = false;
        AgentParams params;
        Goal goal = Goal::Hold;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 desired{0.0f};    // where steering wants to go
        glm::vec3 chosen{0.0f};     // after avoidance
        glm::vec3 correction{0.0f}; // chosen - desired at the last avoidance sample
        float desiredSpeed = 0.0f;
        dtPolyRef targetRef = 0;
        glm::vec3 target{0.0f};
        bool replan = false;        // the next plan may keep the current path's start
        float replanTime = 0.0f;
        float topologyTime = 0.0f;
        dtPathQueueRef pathRequest = DT_PATHQ_INVALID;
        float cornerVerts[kMaxCorners * 3]{};
        unsigned char cornerFlags[kMaxCorners]{};
        dtPolyRef cornerPolys[kMaxCorners]{};
        int corners = 0;
        bool cornersStale = true;   // the path changed since the corners were found
        int neighbours[kMaxNeighbours]{};
        int neighbourCount = 0;
        dtPathCorridor corridor;
        dtLocalBoundary boundary;
    };

    Crowd(BakedNavMesh& mesh, int maxAgents, const CrowdTuning& tuning);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // A new agent at a point on the mesh (on polygon ref); -1 when full.
    int add(const glm::vec3& position, dtPolyRef ref, const AgentParams& params);
    void remove(int index);
    void setParams(int index, const AgentParams& params) { agents_[index].params = params; }

    // Plans a path to a point on the mesh (on polygon ref).
    void setTarget(int index, dtPolyRef ref, const glm::vec3& point);
    // Moves the end of a path being followed along the mesh to a nearby
    // point, without planning; false when the agent must plan instead.
    bool slideTarget(int index, const glm::vec3& point);
    void hold(int index);

    // An obstacle changed tiles: paths and boundaries are checked again.
    void meshChanged() { checkPaths_ = true; }

    void update(float dt, WorkerPool& workers);

    const Agent& agent(int index) const { return agents_[index]; }
    int activeCount() const { return activeCount_; }
    // The path's end the agent walks to; its last polygon is not the target's when the path falls short.
    bool pathFallsShort(int index) const;

private:
    // A run of grid entries within an agent's range, with their squared distance.
    struct Candidate {
        float d2;
        int entry;
    };
    // What one thread needs of its own while it steers agents.
    struct Worker {
        dtNavMeshQuery* query = nullptr;  // the mesh's own for the calling thread
        VelocitySampler sampler;
        std::vector<Candidate> candidates;
    };

    void prepareWorkers(int threads);
    template <typename Step>
    void eachActive(WorkerPool& workers, Step step);
    void checkPaths(float dt);
    void planPaths();
    void planStretch(Agent& a);
    void collectPaths();
    void optimizeTopology(float dt);
    void buildGrid();
    void findNeighbours(int index, std::vector<Candidate>& candidates);
    void updateBoundary(Agent& a, dtNavMeshQuery& query);
    void findCorners(Agent& a, bool shortcut, dtNavMeshQuery& query);
    bool cornersDue(const Agent& a, int index) const;
    bool due(int index, int interval) const;  // this agent's turn, once in `interval` updates
    void steer(Agent& a);
    void avoid(Agent& a, bool sample, VelocitySampler& sampler);
    bool nearPathEnd(const Agent& a) const;
    void integrate(Agent& a, float dt);
    void separate(WorkerPool& workers);
    void keepOnMesh(Agent& a, dtNavMeshQuery& query);
    int column(float x) const;
    int row(float z) const;
    int cell(const glm::vec3& p) const;

    BakedNavMesh& mesh_;
    CrowdTuning tuning_;
    std::unique_ptr<Agent[]> agents_;
    int maxAgents_;
    int activeCount_ = 0;
    std::vector<int> active_;
    std::vector<int> free_;  // unused slots, the lowest last
    dtPathQueue paths_;
    std::vector<Worker> workers_;
    std::vector<dtNavMeshQuery*> ownQueries_;  // the helper threads', freed with the crowd
    VelocitySampler::Params avoidanceParams_;
    std::vector<dtPolyRef> merged_;
    bool checkPaths_ = false;
    std::uint64_t updates_ = 0;

    // The neighbour grid: agent indices sorted by cell.
    glm::vec2 gridOrigin_{0.0f};
    float cellSize_ = 1.0f;
    int gridW_ = 1, gridH_ = 1;
    std::vector<int> cellStart_;   // first entry of each cell in cellAgents_, plus the end
    // Each entry's agent with what the neighbour search reads of it, kept in
    // the grid so that the search reads the cells straight through instead of
    // visiting every nearby agent's record.
    struct CellEntry {
        glm::vec3 position;
        float height;
        int agent;
    };
    std::vector<CellEntry> cellAgents_;
    std::vector<int> cellOf_;      // per active agent, built with the grid
    std::vector<int> cellFill_;
    // What separation reads of each agent, by agent index, packed small: its
    // passes read every agent's neighbours several times over. A radius below
    // zero marks a free slot. Each pass reads one set and writes the other.
    struct Body {
        glm::vec3 position;
        float radius;
    };
    std::vector<Body> bodies_;
    std::vector<Body> bodiesNext_;
};

}  // namespace kf
