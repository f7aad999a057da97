#include "platform/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/Object.h"
#include "platform/nav/BakedNavMesh.h"
#include "platform/nav/NavAgent.h"

namespace kf {

namespace {

// An agent counts as arrived this close beyond its stopping distance, and
// walks on once pushed this far from where it came to rest, or once its
// destination moves this far beyond its stopping distance.
constexpr float kArriveSlack = 0.1f;
constexpr float kResumeSlack = 0.3f;
// A destination that moved less than this is followed by sliding the path's
// end along the mesh instead of planning a new path (a unit chasing another).
constexpr float kSlideRange = 1.0f;
// A transform moved this far from where the crowd put it was moved by game code.
constexpr float kTeleportDistance = 0.01f;
// Agents join and destinations snap to the mesh within this box.
const glm::vec3 kSnapExtents{4.0f, 4.0f, 4.0f};

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

bool pathPending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Turns about the vertical axis toward the horizontal direction of v, at most maxRadians.
void turnToward(Transform& t, const glm::vec3& v, float maxRadians) {
    if (v.x * v.x + v.z * v.z < 0.05f * 0.05f) return;
    const glm::vec3 f = t.forward();
    const float yaw = std::atan2(f.x, f.z);
    float delta = std::atan2(v.x, v.z) - yaw;
    delta = std::remainder(delta, 2.0f * float(M_PI));
    delta = std::clamp(delta, -maxRadians, maxRadians);
    t.setRotation(glm::angleAxis(yaw + delta, glm::vec3(0, 1, 0)));
}

void setAvoidanceLevels(dtCrowd& crowd) {
    // Levels 1-3 sample fewer velocities than the library's default, kept as level 4.
    struct Level {
        unsigned char divs, rings, depth;
    };
    static constexpr Level kLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        p.velBias = i < 3 ? 0.5f : 0.4f;
        p.adaptiveDivs = kLevels[i].divs;
        p.adaptiveRings = kLevels[i].rings;
        p.adaptiveDepth = kLevels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

}  // namespace

struct NavCrowd::Member {
    NavAgent* agent = nullptr;
    int index = -1;          // slot in the crowd; -1 while not walking
    bool walking = false;    // following a path (else held still)
    bool arrived = false;    // within stopping distance: held until the destination moves
    bool partial = false;    // arrived at the end of a path that falls short of the destination
    bool complained = false; // told the log why it could not join
    glm::vec3 requested{0.0f};
    glm::vec3 arrivedAt{0.0f};
    glm::vec3 positionWritten{0.0f};
    dtCrowdAgentParams applied{};
};

NavCrowd::NavCrowd(BakedNavMesh& mesh, const NavSettings& settings) : mesh_(mesh), settings_(settings) {
    crowd_ = dtAllocCrowd();
    const float gridRadius = settings.agentRadius * std::max(settings.crowd.gridCellRadii, 0.1f) / 3.0f;
    if (!crowd_ || !crowd_->init(settings.maxAgents, gridRadius, &mesh.mesh())) {
        spdlog::error("navigation: could not make a crowd of {} agents", settings.maxAgents);
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    setAvoidanceLevels(*crowd_);
    crowd_->getEditableFilter(0)->setIncludeFlags(kNavWalkable);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

void NavCrowd::add(NavAgent& agent) {
    auto m = std::make_unique<Member>();
    m->agent = &agent;
    members_.push_back(std::move(m));
}

void NavCrowd::remove(NavAgent& agent) {
    auto it = std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m->agent == &agent; });
    if (it == members_.end()) return;
    leave(**it);
    *it = std::move(members_.back());
    members_.pop_back();
}

void NavCrowd::forgetAll() {
    for (auto& m : members_) leave(*m);
    members_.clear();
}

std::size_t NavCrowd::walking() const {
    return std::size_t(std::count_if(members_.begin(), members_.end(), [](const auto& m) { return m->index >= 0; }));
}

void NavCrowd::update(float dt) {
    if (!crowd_) return;
    for (auto& m : members_) sync(*m);
    if (dt <= 0.0f) return;
    crowd_->update(dt, nullptr);
    ++updates_;
    for (auto& m : members_)
        if (m->index >= 0) writeBack(*m, dt);
}

void NavCrowd::sync(Member& m) {
    NavAgent& a = *m.agent;
    if (!a.activeAndEnabled()) {
        leave(m);
        return;
    }
    if (m.index >= 0 && glm::distance(a.transform().position(), m.positionWritten) > kTeleportDistance) leave(m);
    if (m.index < 0) join(m);
    if (m.index < 0) return;
    applyParams(m);
    steer(m);
}

void NavCrowd::join(Member& m) {
    NavAgent& a = *m.agent;
    const glm::vec3 at = a.transform().position();
    const auto onMesh = mesh_.nearestPoint(at, kSnapExtents);
    const char* problem = !onMesh ? "stands off the navigation mesh"
                          : walking() >= std::size_t(settings_.maxAgents) ? "finds the crowd full"
                                                                          : nullptr;
    if (!problem) {
        const dtCrowdAgentParams params = paramsFor(m);
        m.index = crowd_->addAgent(&onMesh->x, &params);
        m.applied = params;
        if (m.index < 0) problem = "finds the crowd full";
    }
    if (problem) {
        if (!m.complained) spdlog::warn("navigation: agent of \"{}\" {} and stays put", a.object().name(), problem);
        m.complained = true;
        return;
    }
    m.walking = false;
    m.arrived = false;
    m.partial = false;
    m.positionWritten = at;
    a.destinationChanged_ = a.hasDestination_;
}

void NavCrowd::leave(Member& m) {
    if (m.index < 0) return;
    crowd_->removeAgent(m.index);
    m.index = -1;
    m.agent->velocity_ = glm::vec3(0.0f);
}

dtCrowdAgentParams NavCrowd::paramsFor(const Member& m) const {
    const NavAgent& a = *m.agent;
    const CrowdTuning& tuning = settings_.crowd;
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    // Brake so as to come to rest at the stopping distance.
    const float brakeRoom = std::max(a.remainingDistance_ - a.stoppingDistance, 0.0f);
    p.maxSpeed = m.walking ? std::min(a.speed, std::sqrt(2.0f * a.acceleration * brakeRoom) + kArriveSlack) : a.speed;
    p.collisionQueryRange = a.radius * tuning.queryRangeRadii;
    p.pathOptimizationRange = a.radius * tuning.pathOptimizationRadii;
    p.separationWeight = tuning.separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (tuning.pathOptimizationRadii > 0.0f) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (tuning.separationWeight > 0.0f) p.updateFlags |= DT_CROWD_SEPARATION;
    const int interval = std::max(tuning.avoidanceInterval, 1);
    const bool sampledNow = (std::uint64_t(m.index) + updates_) % std::uint64_t(interval) == 0;
    if (tuning.avoidanceQuality > 0 && sampledNow) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = (unsigned char)(std::min(tuning.avoidanceQuality, 4) - 1);
    }
    return p;
}

void NavCrowd::applyParams(Member& m) {
    const dtCrowdAgentParams p = paramsFor(m);
    if (std::memcmp(&p, &m.applied, sizeof p) == 0) return;
    crowd_->updateAgentParameters(m.index, &p);
    m.applied = p;
}

void NavCrowd::steer(Member& m) {
    NavAgent& a = *m.agent;
    const glm::vec3 at = a.transform().position();
    bool retarget = false;
    if (a.destinationChanged_) {
        a.destinationChanged_ = false;
        // An agent at rest near its destination stays at rest while the
        // destination shifts a little (a target unit swaying in a melee).
        retarget = !m.arrived || glm::distance(at, a.destination_) > a.stoppingDistance + kResumeSlack;
    }
    // Pushed away from where it came to rest: walk back.
    if (m.arrived && glm::distance(at, m.arrivedAt) > kResumeSlack) retarget = true;
    if (retarget) m.arrived = m.partial = false;
    if (!a.hasDestination_ || a.isStopped || m.arrived) {
        if (m.walking) stop(m);
        return;
    }
    if (!m.walking || retarget) requestTarget(m);
}

void NavCrowd::meshChanged() {
    // A path that fell short of its destination may reach it now.
    for (auto& m : members_)
        if (m->partial) {
            m->arrived = m->partial = false;
            m->agent->destinationChanged_ = true;
        }
}

void NavCrowd::requestTarget(Member& m) {
    NavAgent& a = *m.agent;
    const glm::vec3 dest = a.destination_;
    dtCrowdAgent& ag = *crowd_->getEditableAgent(m.index);
    if (m.walking && ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getLastPoly() == ag.targetRef &&
        glm::distance(dest, m.requested) < kSlideRange &&
        ag.corridor.moveTargetPosition(&dest.x, &mesh_.query(), &mesh_.filter())) {
        dtVcopy(ag.targetPos, ag.corridor.getTarget());
        ag.targetRef = ag.corridor.getLastPoly();
        m.requested = dest;
        return;
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (dtStatusFailed(mesh_.query().findNearestPoly(&dest.x, &kSnapExtents.x, &mesh_.filter(), &ref, &nearest.x)) ||
        !ref) {
        stop(m);
        return;
    }
    crowd_->requestMoveTarget(m.index, ref, &nearest.x);
    m.walking = true;
    m.partial = false;
    m.requested = dest;
}

void NavCrowd::stop(Member& m) {
    static constexpr float kStill[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(m.index, kStill);
    m.walking = false;
}

float NavCrowd::remainingAlongPath(const Member& m) const {
    const dtCrowdAgent& ag = *crowd_->getAgent(m.index);
    glm::vec3 from = toVec(ag.npos);
    float d = 0.0f;
    for (int i = 0; i < ag.ncorners; ++i) {
        const glm::vec3 corner = toVec(&ag.cornerVerts[i * 3]);
        d += glm::distance(from, corner);
        from = corner;
    }
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(from, toVec(ag.corridor.getTarget()));
    return d;
}

void NavCrowd::writeBack(Member& m, float dt) {
    NavAgent& a = *m.agent;
    const dtCrowdAgent& ag = *crowd_->getAgent(m.index);
    Transform& t = a.transform();
    t.setPosition(toVec(ag.npos));
    m.positionWritten = t.position();
    a.velocity_ = toVec(ag.vel);
    turnToward(t, a.velocity_, glm::radians(a.angularSpeed) * dt);

    if (!a.hasDestination_) {
        a.remainingDistance_ = 0.0f;
        return;
    }
    if (!m.walking || pathPending(ag)) {
        a.remainingDistance_ = glm::distance(m.positionWritten, a.destination_);
        return;
    }
    a.remainingDistance_ = remainingAlongPath(m);
    if (a.remainingDistance_ <= a.stoppingDistance + kArriveSlack) {
        m.arrived = true;
        m.partial = ag.corridor.getLastPoly() != ag.targetRef;
        m.arrivedAt = m.positionWritten;
        stop(m);
    }
}

}  // namespace kf
