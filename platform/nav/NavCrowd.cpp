#include "platform/nav/NavCrowd.h"

#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMeshQuery.h>
#include <spdlog/spdlog.h>

#include "platform/core/Object.h"
#include "platform/core/SwapRemove.h"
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
// Agents join the mesh within this box around them; destinations snap to it
// from farther (the middle of a castle's keep, cut out by its obstacle).
const glm::vec3 kSnapExtents{4.0f, 4.0f, 4.0f};
const glm::vec3 kDestinationExtents{12.0f, 4.0f, 12.0f};

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// Destinations may sit above the ground (a castle part's middle): compare across it.
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Turns about the vertical axis toward the horizontal direction of v, at most maxRadians.
void turnToward(Transform& t, const glm::vec3& v, float maxRadians) {
    if (v.x * v.x + v.z * v.z < 0.05f * 0.05f) return;
    const glm::vec3 f = t.forward();
    const float yaw = std::atan2(f.x, f.z);
    float delta = std::remainder(std::atan2(v.x, v.z) - yaw, 2.0f * float(M_PI));
    if (std::abs(delta) < 1e-3f) return;
    delta = std::clamp(delta, -maxRadians, maxRadians);
    t.setRotation(glm::angleAxis(yaw + delta, glm::vec3(0, 1, 0)));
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
    Crowd::AgentParams applied;
};

NavCrowd::NavCrowd(BakedNavMesh& mesh, const NavSettings& settings)
    : mesh_(mesh), settings_(settings), crowd_(mesh, settings.maxAgents, settings.crowd) {}

NavCrowd::~NavCrowd() = default;

void NavCrowd::add(NavAgent& agent) {
    if (agent.crowdPlace_ < members_.size() && members_[agent.crowdPlace_].agent == &agent) return;
    agent.crowdPlace_ = members_.size();
    members_.emplace_back().agent = &agent;
}

void NavCrowd::remove(NavAgent& agent) {
    const std::size_t at = agent.crowdPlace_;
    if (at >= members_.size() || members_[at].agent != &agent) return;
    leave(members_[at]);
    swapRemove(members_, at, [](const Member& moved, std::size_t to) { moved.agent->crowdPlace_ = to; });
    agent.crowdPlace_ = NavAgent::kNowhere;
}

void NavCrowd::forgetAll() {
    for (Member& m : members_) {
        leave(m);
        m.agent->crowdPlace_ = NavAgent::kNowhere;
    }
    members_.clear();
}

std::size_t NavCrowd::walking() const { return std::size_t(crowd_.activeCount()); }

void NavCrowd::meshChanged() {
    crowd_.meshChanged();
    // A path that fell short of its destination may reach it now.
    for (Member& m : members_)
        if (m.partial) {
            m.arrived = m.partial = false;
            m.agent->destinationChanged_ = true;
        }
}

void NavCrowd::update(float dt, WorkerPool& workers) {
    for (Member& m : members_) sync(m);
    if (dt <= 0.0f) return;
    crowd_.update(dt, workers);
    // Each member writes only its own agent and transform.
    workers.run(members_.size(), [this, dt](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i)
            if (members_[i].index >= 0) writeBack(members_[i], dt);
    });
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
    dtPolyRef ref = 0;
    glm::vec3 onMesh = at;
    mesh_.query().findNearestPoly(&at.x, &kSnapExtents.x, &mesh_.filter(), &ref, &onMesh.x);
    const char* problem = nullptr;
    if (!ref) {
        problem = "stands off the navigation mesh";
    } else {
        m.walking = false;
        m.applied = paramsFor(m);
        m.index = crowd_.add(onMesh, ref, m.applied);
        if (m.index < 0) problem = "finds the crowd full";
    }
    if (problem) {
        if (!m.complained) spdlog::warn("navigation: agent of \"{}\" {} and stays put", a.object().name(), problem);
        m.complained = true;
        return;
    }
    m.arrived = m.partial = false;
    m.positionWritten = at;
    a.destinationChanged_ = a.hasDestination_;
}

void NavCrowd::leave(Member& m) {
    if (m.index < 0) return;
    crowd_.remove(m.index);
    m.index = -1;
    m.walking = false;
    m.agent->velocity_ = glm::vec3(0.0f);
}

Crowd::AgentParams NavCrowd::paramsFor(const Member& m) const {
    const NavAgent& a = *m.agent;
    Crowd::AgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    // Brake so as to come to rest at the stopping distance.
    const float brakeRoom = std::max(a.remainingDistance_ - a.stoppingDistance, 0.0f);
    p.maxSpeed = m.walking ? std::min(a.speed, std::sqrt(2.0f * a.acceleration * brakeRoom) + kArriveSlack) : a.speed;
    return p;
}

void NavCrowd::applyParams(Member& m) {
    const Crowd::AgentParams p = paramsFor(m);
    if (p.radius == m.applied.radius && p.height == m.applied.height && p.maxSpeed == m.applied.maxSpeed &&
        p.maxAcceleration == m.applied.maxAcceleration)
        return;
    crowd_.setParams(m.index, p);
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
        retarget = !m.arrived || flatDistance(at, a.destination_) > a.stoppingDistance + kResumeSlack;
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

void NavCrowd::requestTarget(Member& m) {
    const glm::vec3 dest = m.agent->destination_;
    if (m.walking && glm::distance(dest, m.requested) < kSlideRange && crowd_.slideTarget(m.index, dest)) {
        m.requested = dest;
        return;
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest = dest;
    // Most destinations lie on the ground: the small search box is the cheap one.
    mesh_.query().findNearestPoly(&dest.x, &kSnapExtents.x, &mesh_.filter(), &ref, &nearest.x);
    if (!ref) mesh_.query().findNearestPoly(&dest.x, &kDestinationExtents.x, &mesh_.filter(), &ref, &nearest.x);
    if (!ref) {
        stop(m);
        return;
    }
    crowd_.setTarget(m.index, ref, nearest);
    m.walking = true;
    m.partial = false;
    m.requested = dest;
}

void NavCrowd::stop(Member& m) {
    crowd_.hold(m.index);
    m.walking = false;
}

float NavCrowd::remainingAlongPath(const Member& m) const {
    const Crowd::Agent& ag = crowd_.agent(m.index);
    glm::vec3 from = ag.position;
    float d = 0.0f;
    for (int i = 0; i < ag.corners; ++i) {
        const glm::vec3 corner = toVec(&ag.cornerVerts[i * 3]);
        d += glm::distance(from, corner);
        from = corner;
    }
    if (ag.corners == 0 || !(ag.cornerFlags[ag.corners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(from, toVec(ag.corridor.getTarget()));
    // While the rest of the way is still being searched, count it as straight.
    if (ag.goal != Crowd::Goal::Following) d += glm::distance(toVec(ag.corridor.getTarget()), m.agent->destination_);
    return d;
}

void NavCrowd::writeBack(Member& m, float dt) {
    NavAgent& a = *m.agent;
    const Crowd::Agent& ag = crowd_.agent(m.index);
    Transform& t = a.transform();
    t.setPosition(ag.position);
    m.positionWritten = t.position();
    a.velocity_ = ag.velocity;
    turnToward(t, a.velocity_, glm::radians(a.angularSpeed) * dt);

    if (!a.hasDestination_) {
        a.remainingDistance_ = 0.0f;
        return;
    }
    if (!m.walking) {
        a.remainingDistance_ = glm::distance(m.positionWritten, a.destination_);
        return;
    }
    a.remainingDistance_ = remainingAlongPath(m);
    if (ag.goal == Crowd::Goal::Following && a.remainingDistance_ <= a.stoppingDistance + kArriveSlack) {
        m.arrived = true;
        // Short of the destination: the path ends early, or the destination
        // lies off the mesh (inside an obstacle) and only its nearest point was reached.
        m.partial = crowd_.pathFallsShort(m.index) ||
                    flatDistance(toVec(ag.corridor.getTarget()), a.destination_) > a.stoppingDistance + kResumeSlack;
        m.arrivedAt = m.positionWritten;
        stop(m);
    }
}

}  // namespace kf
