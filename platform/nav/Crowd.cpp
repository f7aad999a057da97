#include "platform/nav/Crowd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/WorkerPool.h"
#include "platform/nav/BakedNavMesh.h"

namespace kf {

namespace {

constexpr int kMaxPath = 256;
constexpr int kPathQueueNodes = 4096;
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickPath = 32;
// New paths planned per update; the rest wait for the next ones.
constexpr int kPlansPerUpdate = 48;
constexpr int kPathIterationsPerUpdate = 200;
constexpr int kValidityLookahead = 10;
constexpr float kReplanDelay = 1.0f;
constexpr float kTopologyInterval = 0.5f;
// Each agent looks for a visible shortcut along its path once in this many
// updates, for its neighbours every second update, and for its path's
// corners at least once in six (besides when its path changed or it nears a
// corner; in a battle such a look finds the same corners 996 times in 1,000).
constexpr int kShortcutInterval = 8;
constexpr int kNeighbourInterval = 2;
// Neighbour cells are this many to the largest query range: small cells hold
// fewer agents beyond the range, whose distance the search would test in vain.
constexpr float kCellsPerRange = 2.0f;
// Rounding in cell edges: a cell is only passed by when clearly beyond the range.
constexpr float kCellSlack = 1.01f;
constexpr int kCornerInterval = 6;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolve = 0.7f;
const float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};
// A helper thread's query only walks a few polygons around an agent (its
// walls, a move along the surface), which take none of the search nodes.
constexpr int kWorkerQueryNodes = 64;

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

VelocitySampler::Params avoidanceParams(int quality) {
    // Quality 1-3 sample fewer velocities than the library's default (4).
    struct Level {
        int divs, rings, depth;
    };
    static constexpr Level kLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};
    const Level l = kLevels[std::clamp(quality, 1, 4) - 1];
    VelocitySampler::Params p;  // the weights and horizon as the sampler has them
    p.velBias = quality < 4 ? 0.5f : 0.4f;
    p.divs = l.divs;
    p.rings = l.rings;
    p.depth = l.depth;
    return p;
}

bool hasPath(Crowd::Goal g) {
    return g == Crowd::Goal::Planning || g == Crowd::Goal::Queued || g == Crowd::Goal::Following;
}

}  // namespace

Crowd::Crowd(BakedNavMesh& mesh, int maxAgents, const CrowdTuning& tuning)
    : mesh_(mesh), tuning_(tuning), agents_(new Agent[std::size_t(maxAgents)]), maxAgents_(maxAgents) {
    for (int i = 0; i < maxAgents; ++i) agents_[i].corridor.init(kMaxPath);
    paths_.init(kMaxPath, kPathQueueNodes, &mesh.mesh());
    avoidanceParams_ = avoidanceParams(tuning.avoidanceQuality);
    merged_.resize(kMaxPath * 2);
    bodies_.assign(std::size_t(maxAgents), Body{glm::vec3(0.0f), -1.0f});
    bodiesNext_ = bodies_;
    active_.reserve(std::size_t(maxAgents));
    for (int i = maxAgents - 1; i >= 0; --i) free_.push_back(i);
}

Crowd::~Crowd() {
    for (dtNavMeshQuery* q : ownQueries_) dtFreeNavMeshQuery(q);
}

void Crowd::prepareWorkers(int threads) {
    if (int(workers_.size()) == threads) return;
    while (int(ownQueries_.size()) < threads - 1) {
        dtNavMeshQuery* q = dtAllocNavMeshQuery();
        if (!q || dtStatusFailed(q->init(&mesh_.mesh(), kWorkerQueryNodes))) throw std::bad_alloc();
        ownQueries_.push_back(q);
    }
    workers_.resize(std::size_t(threads));
    for (int w = 0; w < threads; ++w) workers_[std::size_t(w)].query = w == 0 ? &mesh_.query() : ownQueries_[std::size_t(w - 1)];
}

template <typename Step>
void Crowd::eachActive(WorkerPool& workers, Step step) {
    workers.run(active_.size(), [&](std::size_t begin, std::size_t end, int w) {
        Worker& worker = workers_[std::size_t(w)];
        for (std::size_t k = begin; k < end; ++k) step(active_[k], worker);
    });
}

int Crowd::add(const glm::vec3& position, dtPolyRef ref, const AgentParams& params) {
    if (free_.empty()) return -1;
    const int i = free_.back();
    free_.pop_back();
    Agent& a = agents_[i];
    a.active = true;
    a.params = params;
    a.goal = Goal::Hold;
    a.position = position;
    a.velocity = a.desired = a.chosen = a.correction = glm::vec3(0.0f);
    a.desiredSpeed = 0.0f;
    a.targetRef = 0;
    a.pathRequest = DT_PATHQ_INVALID;
    a.corners = a.neighbourCount = 0;
    a.cornersStale = true;
    a.replanTime = a.topologyTime = 0.0f;
    a.corridor.reset(ref, &position.x);
    a.boundary.reset();
    ++activeCount_;
    return i;
}

void Crowd::remove(int index) {
    Agent& a = agents_[index];
    if (!a.active) return;
    a.active = false;
    bodies_[std::size_t(index)].radius = bodiesNext_[std::size_t(index)].radius = -1.0f;
    --activeCount_;
    free_.push_back(index);
}

void Crowd::setTarget(int index, dtPolyRef ref, const glm::vec3& point) {
    Agent& a = agents_[index];
    a.targetRef = ref;
    a.target = point;
    a.goal = Goal::Planning;
    a.replan = false;
    a.pathRequest = DT_PATHQ_INVALID;
    a.replanTime = 0.0f;
}

bool Crowd::slideTarget(int index, const glm::vec3& point) {
    Agent& a = agents_[index];
    if (a.goal != Goal::Following || a.corridor.getLastPoly() != a.targetRef) return false;
    if (!a.corridor.moveTargetPosition(&point.x, &mesh_.query(), &mesh_.filter())) return false;
    a.target = vec(a.corridor.getTarget());
    a.targetRef = a.corridor.getLastPoly();
    // The way there keeps its corners; only the end moved.
    if (a.corners > 0 && (a.cornerFlags[a.corners - 1] & DT_STRAIGHTPATH_END))
        dtVcopy(&a.cornerVerts[(a.corners - 1) * 3], &a.target.x);
    else
        a.cornersStale = true;
    return true;
}

void Crowd::hold(int index) {
    Agent& a = agents_[index];
    a.goal = Goal::Hold;
    a.targetRef = 0;
    a.pathRequest = DT_PATHQ_INVALID;
}

bool Crowd::pathFallsShort(int index) const {
    const Agent& a = agents_[index];
    return a.goal == Goal::Following && a.corridor.getLastPoly() != a.targetRef;
}

void Crowd::update(float dt, WorkerPool& workers) {
    ++updates_;
    active_.clear();
    for (int i = 0; i < maxAgents_; ++i)
        if (agents_[i].active) active_.push_back(i);

    checkPaths(dt);
    planPaths();
    collectPaths();
    optimizeTopology(dt);

    prepareWorkers(workers.threads());
    buildGrid();
    eachActive(workers, [this](int i, Worker& w) {
        updateBoundary(agents_[i], *w.query);
        if (due(i, kNeighbourInterval)) findNeighbours(i, w.candidates);
    });
    eachActive(workers, [this](int i, Worker& w) {
        Agent& a = agents_[i];
        if (!hasPath(a.goal))
            a.corners = 0;
        else if (cornersDue(a, i))
            findCorners(a, tuning_.pathOptimizationRadii > 0.0f && due(i, kShortcutInterval), *w.query);
        steer(a);
    });
    const int interval = std::max(tuning_.avoidanceInterval, 1);
    eachActive(workers, [this, interval](int i, Worker& w) {
        avoid(agents_[i], tuning_.avoidanceQuality > 0 && due(i, interval), w.sampler);
    });
    eachActive(workers, [this, dt](int i, Worker&) {
        integrate(agents_[i], dt);
        bodies_[std::size_t(i)] = {agents_[i].position, agents_[i].params.radius};
    });
    separate(workers);
    eachActive(workers, [this](int i, Worker& w) {
        agents_[i].position = bodies_[std::size_t(i)].position;
        keepOnMesh(agents_[i], *w.query);
    });
}

void Crowd::checkPaths(float dt) {
    dtNavMeshQuery& q = mesh_.query();
    const dtQueryFilter& f = mesh_.filter();
    for (int i : active_) {
        Agent& a = agents_[i];
        bool replan = false;
        if (checkPaths_) {
            // Tiles were rebuilt: polygon references may have gone stale.
            if (!q.isValidPolyRef(a.corridor.getFirstPoly(), &f)) {
                dtPolyRef ref = 0;
                glm::vec3 nearest = a.position;
                q.findNearestPoly(&a.position.x, kSnapExtents, &f, &ref, &nearest.x);
                a.corridor.reset(ref, &nearest.x);
                a.position = nearest;
                replan = true;
            }
            if (!a.boundary.isValid(&q, &f)) a.boundary.reset();
            if (hasPath(a.goal) && !q.isValidPolyRef(a.targetRef, &f)) {
                q.findNearestPoly(&a.target.x, kSnapExtents, &f, &a.targetRef, &a.target.x);
                if (!a.targetRef) a.goal = Goal::Hold;
                replan = true;
            }
            if (hasPath(a.goal) && !a.corridor.isValid(kValidityLookahead, &q, &f)) {
                a.corridor.trimInvalidPath(a.corridor.getFirstPoly(), &a.position.x, &q, &f);
                a.boundary.reset();
                a.cornersStale = true;
                replan = true;
            }
        }
        if (a.goal == Goal::Following) {
            // The end of a path that falls short is near: look again for the rest.
            a.replanTime += dt;
            if (a.replanTime > kReplanDelay && a.corridor.getPathCount() < kValidityLookahead &&
                a.corridor.getLastPoly() != a.targetRef)
                replan = true;
        }
        if (replan && hasPath(a.goal) && a.corridor.getFirstPoly()) {
            a.goal = Goal::Planning;
            a.replan = true;
            a.pathRequest = DT_PATHQ_INVALID;
        }
    }
    checkPaths_ = false;
}

void Crowd::planPaths() {
    int budget = kPlansPerUpdate;
    // Start where the last update stopped, so that no agent waits for ever.
    const std::size_t n = active_.size();
    for (std::size_t k = 0; k < n && budget > 0; ++k) {
        Agent& a = agents_[active_[(k + updates_ * kPlansPerUpdate) % n]];
        if (a.goal != Goal::Planning) continue;
        planStretch(a);
        --budget;
    }
}

void Crowd::planStretch(Agent& a) {
    dtNavMeshQuery& q = mesh_.query();
    const dtQueryFilter& f = mesh_.filter();
    const dtPolyRef* path = a.corridor.getPath();
    const int npath = a.corridor.getPathCount();
    dtPolyRef found[kQuickPath];
    int count = 0;
    glm::vec3 end = a.target;

    // On open ground the target is in sight: the straight line is the path.
    float hit = 0.0f;
    float normal[3];
    if (dtStatusSucceed(q.raycast(path[0], &a.position.x, &a.target.x, &f, &hit, normal, found, &count, kQuickPath)) &&
        hit == FLT_MAX && count > 0 && found[count - 1] == a.targetRef) {
        a.corridor.setCorridor(&end.x, found, count);
    } else {
        q.initSlicedFindPath(path[0], a.targetRef, &a.position.x, &a.target.x, &f);
        q.updateSlicedFindPath(kQuickSearchIterations, nullptr);
        const dtStatus status = a.replan && npath > kValidityLookahead
                                    ? q.finalizeSlicedFindPathPartial(path, npath, found, &count, kQuickPath)
                                    : q.finalizeSlicedFindPath(found, &count, kQuickPath);
        if (dtStatusFailed(status)) count = 0;
        if (count > 0 && found[count - 1] != a.targetRef &&
            dtStatusFailed(q.closestPointOnPoly(found[count - 1], &a.target.x, &end.x, nullptr)))
            count = 0;
        if (count == 0) {
            // Nothing found yet: stay, and let the full search go from here.
            end = a.position;
            found[0] = path[0];
            count = 1;
        }
        a.corridor.setCorridor(&end.x, found, count);
    }
    // The path still starts on the agent's polygon: its local walls stand.
    a.cornersStale = true;
    a.replanTime = 0.0f;
    a.goal = found[count - 1] == a.targetRef ? Goal::Following : Goal::Queued;
    a.pathRequest = DT_PATHQ_INVALID;
}

void Crowd::collectPaths() {
    const dtQueryFilter& f = mesh_.filter();
    for (int i : active_) {
        Agent& a = agents_[i];
        if (a.goal == Goal::Queued && a.pathRequest == DT_PATHQ_INVALID)
            a.pathRequest = paths_.request(a.corridor.getLastPoly(), a.targetRef, a.corridor.getTarget(), &a.target.x, &f);
    }
    paths_.update(kPathIterationsPerUpdate);
    for (int i : active_) {
        Agent& a = agents_[i];
        if (a.goal != Goal::Queued || a.pathRequest == DT_PATHQ_INVALID) continue;
        const dtStatus status = paths_.getRequestStatus(a.pathRequest);
        if (dtStatusInProgress(status)) continue;
        a.goal = Goal::Following;  // with what it has, if the search failed
        a.replanTime = 0.0f;
        int found = 0;
        const dtPolyRef* path = a.corridor.getPath();
        const int npath = a.corridor.getPathCount();
        // The rest of the way starts where the first stretch ends: join them.
        if (dtStatusFailed(status) ||
            dtStatusFailed(paths_.getPathResult(a.pathRequest, merged_.data() + npath - 1, &found, kMaxPath)) ||
            found == 0 || merged_[std::size_t(npath - 1)] != path[npath - 1]) {
            a.pathRequest = DT_PATHQ_INVALID;
            continue;
        }
        a.pathRequest = DT_PATHQ_INVALID;
        std::copy(path, path + npath - 1, merged_.begin());
        int count = std::min(npath - 1 + found, kMaxPath);
        // Drop back-and-forth steps where the two stretches overlap.
        for (int j = 1; j + 1 < count; ++j)
            if (merged_[std::size_t(j - 1)] == merged_[std::size_t(j + 1)]) {
                std::copy(merged_.begin() + j + 1, merged_.begin() + count, merged_.begin() + j - 1);
                count -= 2;
                j = std::max(j - 2, 0);
            }
        glm::vec3 end = a.target;
        if (merged_[std::size_t(count - 1)] != a.targetRef &&
            dtStatusFailed(mesh_.query().closestPointOnPoly(merged_[std::size_t(count - 1)], &a.target.x, &end.x, nullptr)))
            continue;
        a.corridor.setCorridor(&end.x, merged_.data(), count);
        a.cornersStale = true;
    }
}

void Crowd::optimizeTopology(float dt) {
    Agent* due = nullptr;
    for (int i : active_) {
        Agent& a = agents_[i];
        if (a.goal != Goal::Following) continue;
        a.topologyTime += dt;
        if (a.topologyTime >= kTopologyInterval && (!due || a.topologyTime > due->topologyTime)) due = &a;
    }
    if (!due) return;
    due->cornersStale |= due->corridor.optimizePathTopology(&mesh_.query(), &mesh_.filter());
    due->topologyTime = 0.0f;
}

void Crowd::buildGrid() {
    float range = 0.5f;
    for (int i : active_) range = std::max(range, agents_[i].params.radius * tuning_.queryRangeRadii);
    if (range / kCellsPerRange != cellSize_ || cellStart_.empty()) {
        cellSize_ = range / kCellsPerRange;
        const glm::vec3 lo = mesh_.boundsMin(), hi = mesh_.boundsMax();
        gridOrigin_ = {lo.x, lo.z};
        gridW_ = std::max(1, int(std::ceil((hi.x - lo.x) / cellSize_)));
        gridH_ = std::max(1, int(std::ceil((hi.z - lo.z) / cellSize_)));
        cellStart_.assign(std::size_t(gridW_ * gridH_ + 1), 0);
    }
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    cellOf_.resize(active_.size());
    for (std::size_t k = 0; k < active_.size(); ++k) {
        cellOf_[k] = cell(agents_[active_[k]].position);
        ++cellStart_[std::size_t(cellOf_[k] + 1)];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellAgents_.resize(active_.size());
    for (Worker& w : workers_) w.candidates.resize(active_.size());
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t k = 0; k < active_.size(); ++k) {
        const Agent& a = agents_[active_[k]];
        cellAgents_[std::size_t(cellFill_[std::size_t(cellOf_[k])]++)] = {a.position, a.params.height, active_[k]};
    }
}

int Crowd::column(float x) const { return std::clamp(int((x - gridOrigin_.x) / cellSize_), 0, gridW_ - 1); }
int Crowd::row(float z) const { return std::clamp(int((z - gridOrigin_.y) / cellSize_), 0, gridH_ - 1); }
int Crowd::cell(const glm::vec3& p) const { return column(p.x) + row(p.z) * gridW_; }

void Crowd::findNeighbours(int index, std::vector<Candidate>& candidates) {
    Agent& a = agents_[index];
    const glm::vec3 at = a.position;
    const float height = a.params.height;
    const float range = a.params.radius * tuning_.queryRangeRadii;
    const float range2 = range * range, reach2 = range2 * kCellSlack;
    // The nearest few so far, sorted, kept here rather than in the agent's record.
    float best[kMaxNeighbours];
    int nearest[kMaxNeighbours];
    int count = 0;
    for (int z = row(at.z - range), zEnd = row(at.z + range); z <= zEnd; ++z) {
        // The row's cells within the range: their agents lie side by side in the grid.
        const float z0 = gridOrigin_.y + float(z) * cellSize_;
        const float gz = std::max({0.0f, z0 - at.z, at.z - (z0 + cellSize_)});
        if (gz * gz > reach2) continue;
        const float halfWidth = std::sqrt(reach2 - gz * gz);
        const int first = column(at.x - halfWidth) + z * gridW_;
        const int last = column(at.x + halfWidth) + z * gridW_;
        // Those within range first, without a branch per entry (about half are not).
        const int runStart = cellStart_[std::size_t(first)], runEnd = cellStart_[std::size_t(last + 1)];
        int within = 0;
        for (int k = runStart; k < runEnd; ++k) {
            const CellEntry& b = cellAgents_[std::size_t(k)];
            const float dx = at.x - b.position.x, dz = at.z - b.position.z;
            candidates[std::size_t(within)] = {dx * dx + dz * dz, k};
            within += candidates[std::size_t(within)].d2 <= range2;
        }
        for (int c = 0; c < within; ++c) {
            const float d2 = candidates[std::size_t(c)].d2;
            const CellEntry& b = cellAgents_[std::size_t(candidates[std::size_t(c)].entry)];
            if (count == kMaxNeighbours && !(best[count - 1] > d2)) continue;
            if (b.agent == index || std::abs(at.y - b.position.y) >= (height + b.height) * 0.5f) continue;
            int place = count;
            while (place > 0 && best[place - 1] > d2) --place;
            for (int m = std::min(count, kMaxNeighbours - 1); m > place; --m) {
                best[m] = best[m - 1];
                nearest[m] = nearest[m - 1];
            }
            best[place] = d2;
            nearest[place] = b.agent;
            count = std::min(count + 1, kMaxNeighbours);
        }
    }
    std::copy(nearest, nearest + count, a.neighbours);
    a.neighbourCount = count;
}

void Crowd::updateBoundary(Agent& a, dtNavMeshQuery& query) {
    const float range = a.params.radius * tuning_.queryRangeRadii;
    const float moved = dtVdist2DSqr(&a.position.x, a.boundary.getCenter());
    if (moved > (range * 0.25f) * (range * 0.25f))
        a.boundary.update(a.corridor.getFirstPoly(), &a.position.x, range, &query, &mesh_.filter());
}

bool Crowd::due(int index, int interval) const { return (std::uint64_t(index) + updates_) % std::uint64_t(interval) == 0; }

bool Crowd::cornersDue(const Agent& a, int index) const {
    if (a.cornersStale || a.corners == 0 || due(index, kCornerInterval)) return true;
    // Close to the next corner the one after it takes over: find them afresh.
    // Unless that corner is the path's end: none comes after it (a unit closing
    // in on a foe would otherwise search its corridor every update).
    if (a.cornerFlags[0] & DT_STRAIGHTPATH_END) return false;
    const float nearCorner = a.params.radius * 2.0f;
    return dtVdist2DSqr(&a.position.x, a.cornerVerts) < nearCorner * nearCorner;
}

void Crowd::findCorners(Agent& a, bool shortcut, dtNavMeshQuery& query) {
    a.cornersStale = false;
    a.corners = a.corridor.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, kMaxCorners, &query,
                                       &mesh_.filter());
    if (shortcut && a.corners > 0) {
        const float* next = &a.cornerVerts[std::min(1, a.corners - 1) * 3];
        a.corridor.optimizePathVisibility(next, a.params.radius * tuning_.pathOptimizationRadii, &query,
                                          &mesh_.filter());
        a.cornersStale = true;  // a shortcut shows from the next update
    }
}

void Crowd::steer(Agent& a) {
    if (!hasPath(a.goal) || a.corners == 0) {
        a.desired = glm::vec3(0.0f);
        a.desiredSpeed = 0.0f;
        return;
    }
    // Head for the next corner, bent toward the one after so as to cut the turn.
    const glm::vec3 first = flat(vec(a.cornerVerts) - a.position);
    glm::vec3 second = flat(vec(&a.cornerVerts[std::min(1, a.corners - 1) * 3]) - a.position);
    const float firstLength = glm::length(first);
    const float secondLength = glm::length(second);
    if (secondLength > 0.001f) second /= secondLength;
    glm::vec3 dir = first - second * firstLength * 0.5f;
    const float dirLength = glm::length(dir);
    dir = dirLength > 1e-6f ? dir / dirLength : glm::vec3(0.0f);

    // Slow down over the last two radii of the path.
    const float slowDown = a.params.radius * 2.0f;
    float toGoal = slowDown;
    if (a.cornerFlags[a.corners - 1] & DT_STRAIGHTPATH_END)
        toGoal = std::min(glm::length(flat(vec(&a.cornerVerts[(a.corners - 1) * 3]) - a.position)), slowDown);
    a.desiredSpeed = a.params.maxSpeed;
    a.desired = dir * (a.desiredSpeed * toGoal / slowDown);

    if (tuning_.separationWeight <= 0.0f || a.neighbourCount == 0) return;
    const float range = a.params.radius * tuning_.queryRangeRadii;
    glm::vec3 push(0.0f);
    for (int k = 0; k < a.neighbourCount; ++k) {
        if (!agents_[a.neighbours[k]].active) continue;
        const glm::vec3 d = flat(a.position - agents_[a.neighbours[k]].position);
        const float dist = glm::length(d);
        if (dist < 0.003f || dist > range) continue;
        push += d * (tuning_.separationWeight * (1.0f - (dist / range) * (dist / range)) / dist);
    }
    a.desired += push / float(a.neighbourCount);
    const float speed = glm::length(a.desired);
    if (speed > a.desiredSpeed) a.desired *= a.desiredSpeed / speed;
}

bool Crowd::nearPathEnd(const Agent& a) const {
    if (a.corners == 0 || !(a.cornerFlags[a.corners - 1] & DT_STRAIGHTPATH_END)) return false;
    const float slowDown = a.params.radius * 2.0f;
    return dtVdist2DSqr(&a.position.x, &a.cornerVerts[(a.corners - 1) * 3]) < slowDown * slowDown;
}

void Crowd::avoid(Agent& a, bool sample, VelocitySampler& sampler) {
    // The last slow steps to a spot among standing agents would look like a
    // collision ahead to the velocity sampling, which then stands still for
    // ever: they are left to the pushing apart instead.
    if (a.desiredSpeed <= 0.0f || tuning_.avoidanceQuality <= 0 || nearPathEnd(a)) {
        a.chosen = a.desired;
        a.correction = glm::vec3(0.0f);
        return;
    }
    if (!sample) {
        // Between samples: the last correction, on the current heading.
        a.chosen = a.desired + a.correction;
        const float speed = glm::length(a.chosen);
        if (speed > a.desiredSpeed) a.chosen *= a.desiredSpeed / speed;
        return;
    }
    sampler.reset();
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& b = agents_[a.neighbours[k]];
        if (!b.active) continue;
        sampler.addCircle(b.position, b.params.radius, b.velocity, b.desired);
    }
    for (int s = 0; s < a.boundary.getSegmentCount(); ++s) {
        const float* seg = a.boundary.getSegment(s);
        if (dtTriArea2D(&a.position.x, seg, seg + 3) < 0.0f) continue;  // faces away
        sampler.addSegment(vec(seg), vec(seg + 3));
    }
    a.chosen = sampler.sample(a.position, a.params.radius, a.desiredSpeed, a.velocity, a.desired, avoidanceParams_);
    a.correction = a.chosen - a.desired;
}

void Crowd::integrate(Agent& a, float dt) {
    glm::vec3 change = a.chosen - a.velocity;
    const float maxChange = a.params.maxAcceleration * dt;
    const float length = glm::length(change);
    if (length > maxChange) change *= maxChange / length;
    a.velocity += change;
    if (glm::length(a.velocity) > 0.0001f)
        a.position += a.velocity * dt;
    else
        a.velocity = glm::vec3(0.0f);
}

void Crowd::separate(WorkerPool& workers) {
    // Push overlapping agents apart, a share of the overlap per pass.
    for (int pass = 0; pass < kCollisionIterations; ++pass) {
        eachActive(workers, [this](int i, Worker&) {
            const Agent& a = agents_[i];
            const Body& me = bodies_[std::size_t(i)];
            glm::vec3 push(0.0f);
            int count = 0;
            for (int k = 0; k < a.neighbourCount; ++k) {
                const int j = a.neighbours[k];
                const Body& b = bodies_[std::size_t(j)];
                if (b.radius < 0.0f) continue;  // left the crowd since its neighbours were found
                glm::vec3 d = flat(me.position - b.position);
                const float reach = me.radius + b.radius;
                const float d2 = glm::dot(d, d);
                if (d2 > reach * reach) continue;
                const float dist = std::sqrt(d2);
                float share;
                if (dist < 0.0001f) {
                    // On top of each other: part sideways, each its own way.
                    d = i > j ? glm::vec3(-a.desired.z, 0, a.desired.x) : glm::vec3(a.desired.z, 0, -a.desired.x);
                    share = 0.01f;
                } else {
                    share = (reach - dist) * 0.5f * kCollisionResolve / dist;
                }
                push += d * share;
                ++count;
            }
            bodiesNext_[std::size_t(i)] = {me.position + (count ? push / float(count) : glm::vec3(0.0f)), me.radius};
        });
        bodies_.swap(bodiesNext_);
    }
}

void Crowd::keepOnMesh(Agent& a, dtNavMeshQuery& query) {
    if (a.position == vec(a.corridor.getPos())) return;  // stood still: nothing to follow
    a.corridor.movePosition(&a.position.x, &query, &mesh_.filter());
    a.position = vec(a.corridor.getPos());
    if (!hasPath(a.goal)) a.corridor.reset(a.corridor.getFirstPoly(), &a.position.x);
}

}  // namespace kf
