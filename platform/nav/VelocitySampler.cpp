/*
 * Chooses a velocity by trying many and keeping the cheapest. sample() has prepare() derive each
 * obstacle's terms relative to the agent and pattern() lay out offsets once; each pass then scales
 * those offsets around the best so far, lets score() fill the per-candidate arrays, and picks the
 * lowest total. Obstacles stay registered across calls until reset(), so add an agent's obstacles
 * before sampling and reset before the next agent.
 */
#include "platform/nav/VelocitySampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <DetourCommon.h>

namespace kf {

namespace {
constexpr float kPi = 3.14159265f;
// A relative speed below this meets nothing; an agent this close to a wall stands on it.
constexpr float kStill = 0.0001f;
constexpr float kTouch = 0.01f;
// Below this cross product a velocity and a wall count as parallel and never meet.
constexpr float kParallel = 1e-6f;
}  // namespace

void VelocitySampler::addCircle(const glm::vec3& p, float radius, const glm::vec3& velocity, const glm::vec3& desired) {
    if (circles_ >= kMaxCircles) return;
    Circle& c = circle_[circles_++];
    c.p = p;
    c.radius = radius;
    c.velocity = velocity;
    c.desired = desired;
}

void VelocitySampler::addSegment(const glm::vec3& p, const glm::vec3& q) {
    if (segments_ >= kMaxSegments) return;
    // touch is a placeholder here; prepare() sets it once the agent's position is known.
    segment_[segments_++] = {p, q, false};
}

void VelocitySampler::prepare(const glm::vec3& pos, float radius, const glm::vec3& desired) {
    for (int i = 0; i < circles_; ++i) {
        Circle& c = circle_[i];
        glm::vec3 dp = c.p - pos;
        dtVnormalize(&dp.x);
        const glm::vec3 dv = c.desired - desired;
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        // Pass on the side the two are already drifting apart to.
        const bool left = dtTriArea2D(origin, &dp.x, &dv.x) < 0.01f;
        c.dpx = dp.x;
        c.dpz = dp.z;
        // The side direction is dp turned a quarter towards where the neighbour drifts. With dp =
        // (1, 0) and dv = (0, 1) in xz, the area is -1, left is true and np = (0, 1), so score()
        // charges for moving towards +z and the agent favours -z.
        c.npx = left ? -dp.z : dp.z;
        c.npz = left ? dp.x : -dp.x;
        c.sx = c.p.x - pos.x;
        c.sz = c.p.z - pos.z;
        const float r = radius + c.radius;
        // Squared distance less squared radius sum: negative when the circles overlap. At distance
        // 5 with radii of 0.5 each it is 25 - 1 = 24.
        c.c = c.sx * c.sx + c.sz * c.sz - r * r;
    }
    for (int i = 0; i < segments_; ++i) {
        Segment& s = segment_[i];
        float t;
        s.touch = dtDistancePtSegSqr2D(&pos.x, &s.p.x, &s.q.x, t) < kTouch * kTouch;
    }
}

// Writes the centre and then divs points per ring, as offsets of length at most 1, and returns 1 +
// divs * rings. The defaults give 1 + 5 * 2 = 11.
int VelocitySampler::pattern(const glm::vec3& desired, const Params& params, float* px, float* pz) const {
    // The clamps keep the count within kMaxCandidates, the size of the caller's arrays.
    const int divs = std::clamp(params.divs, 1, kMaxDivs);
    const int rings = std::clamp(params.rings, 1, kMaxRings);
    const float step = (1.0f / float(divs)) * kPi * 2.0f;
    const float ca = std::cos(step), sa = std::sin(step);

    // The desired direction, and the same turned by half a step: rings alternate between them.
    float dir[2][2] = {{desired.x, desired.z}, {0.0f, 0.0f}};
    // With no desired direction, dir stays zero and all offsets coincide with the centre.
    if (const float d = std::sqrt(dir[0][0] * dir[0][0] + dir[0][1] * dir[0][1]); d != 0.0f) {
        dir[0][0] *= 1.0f / d;
        dir[0][1] *= 1.0f / d;
    }
    const float ch = std::cos(step * 0.5f), sh = std::sin(step * 0.5f);
    dir[1][0] = dir[0][0] * ch - dir[0][1] * sh;
    dir[1][1] = dir[0][0] * sh + dir[0][1] * ch;

    int n = 0;
    px[n] = pz[n] = 0.0f;
    ++n;
    for (int j = 0; j < rings; ++j) {
        // Rings run from the outside in: two rings have radii 1 and 0.5.
        const float r = float(rings - j) / float(rings);
        px[n] = dir[j % 2][0] * r;
        pz[n] = dir[j % 2][1] * r;
        int right = n, left = n;
        ++n;
        // Fan out from the ring's first point both ways, a step at a time.
        for (int i = 1; i < divs - 1; i += 2) {
            // Each point is its predecessor turned by one step, so one sine and cosine serve the
            // whole ring. Five divisions give 0, -72, 72, -144 and 144 degrees.
            px[n] = px[right] * ca + pz[right] * sa;
            pz[n] = -px[right] * sa + pz[right] * ca;
            px[n + 1] = px[left] * ca - pz[left] * sa;
            pz[n + 1] = px[left] * sa + pz[left] * ca;
            right = n;
            left = n + 1;
            n += 2;
        }
        // The pairs leave one point over when divs is even: with four, the one at 180 degrees.
        if (divs % 2 == 0) {
            px[n] = px[left] * ca - pz[left] * sa;
            pz[n] = px[left] * sa + pz[left] * ca;
            ++n;
        }
    }
    return n;
}

void VelocitySampler::score(int n, const glm::vec3& pos, const glm::vec3& velocity, const glm::vec3& desired,
                            float invMaxSpeed, const Params& params) {
    for (int s = 0; s < n; ++s) {
        const float dx = desired.x - vx_[s], dz = desired.z - vz_[s];
        const float cx = velocity.x - vx_[s], cz = velocity.z - vz_[s];
        desiredPenalty_[s] = params.weightDesVel * (std::sqrt(dx * dx + dz * dz) * invMaxSpeed);
        currentPenalty_[s] = params.weightCurVel * (std::sqrt(cx * cx + cz * cz) * invMaxSpeed);
        side_[s] = 0.0f;
        // Starting at the horizon caps the meeting time; the obstacle loops can only lower it.
        hit_[s] = params.horizTime;
    }
    for (int i = 0; i < circles_; ++i) {
        const Circle& c = circle_[i];
        for (int s = 0; s < n; ++s) {
            // Reciprocal velocity: each of the two takes half the turn.
            const float ax = vx_[s] * 2.0f - velocity.x - c.velocity.x;
            const float az = vz_[s] * 2.0f - velocity.z - c.velocity.z;
            const float ahead = (c.dpx * ax + c.dpz * az) * 0.5f + 0.5f;
            const float aside = (c.npx * ax + c.npz * az) * 2.0f;
            // The smaller term, clamped to 0..1, is the charge. Heading straight at the neighbour
            // makes aside 0 and costs nothing; veering towards np costs more.
            const float bias = ahead < aside ? ahead : aside;
            side_[s] += bias < 0.0f ? 0.0f : (bias > 1.0f ? 1.0f : bias);
            // When the two circles, moving apart at that velocity, would touch.
            const float a = ax * ax + az * az;
            // Touching means |a*t - s| equals the radius sum, a quadratic in t. With relative
            // velocity (2, 0), offset (5, 0) and radius sum 1: a = 4, b = 10, d = 100 - 4 * 24 =
            // 4, so enter = 2 and leave = 3 seconds.
            const float b = ax * c.sx + az * c.sz;
            const float d = b * b - a * c.c;
            const float root = std::sqrt(d < 0.0f ? 0.0f : d);
            const float inv = 1.0f / a;
            const float enter = (b - root) * inv, leave = (b + root) * inv;
            // Already overlapping: the sooner out, the better.
            const float t = enter < 0.0f && leave > 0.0f ? -enter * 0.5f : enter;
            // The roots are computed without branching, even for a near-zero speed or a negative
            // d, so this test must discard those results.
            const bool meets = a >= kStill && d >= 0.0f && t >= 0.0f;
            hit_[s] = meets && t < hit_[s] ? t : hit_[s];
        }
    }
    for (int i = 0; i < segments_; ++i) {
        const Segment& g = segment_[i];
        const float ux = g.q.x - g.p.x, uz = g.q.z - g.p.z;
        // The order of p and q matters here: with p to q along +x, a velocity towards +z goes into
        // the wall and one towards -z leaves it. The crossing test further down accepts either
        // side.
        if (g.touch) {
            // Standing on the wall: any velocity not leaving it meets it at once.
            for (int s = 0; s < n; ++s)
                if (-uz * vx_[s] + ux * vz_[s] >= 0.0f) hit_[s] = 0.0f < hit_[s] ? 0.0f : hit_[s];
            continue;
        }
        const float wx = pos.x - g.p.x, wz = pos.z - g.p.z;
        for (int s = 0; s < n; ++s) {
            const float cross = vz_[s] * ux - vx_[s] * uz;
            const float inv = 1.0f / cross;
            // Solves for where the agent's path crosses the wall. From (0, 0) at velocity (0, 4),
            // a wall from (-1, 2) to (1, 2) gives cross = 8, t = 4 / 8 = 0.5 seconds and along =
            // 0.5, its middle. Only crossings within one second count.
            const float t = (uz * wx - ux * wz) * inv;
            const float along = (vz_[s] * wx - vx_[s] * wz) * inv;
            const bool meets = std::abs(cross) >= kParallel && t >= 0.0f && t <= 1.0f && along >= 0.0f && along <= 1.0f;
            // Walls count at half their nearness: an agent may walk along one.
            const float when = t * 2.0f;
            hit_[s] = meets && when < hit_[s] ? when : hit_[s];
        }
    }
}

glm::vec3 VelocitySampler::sample(const glm::vec3& pos, float radius, float maxSpeed, const glm::vec3& velocity,
                                  const glm::vec3& desired, const Params& params) {
    prepare(pos, radius, desired);
    const float invHorizon = 1.0f / params.horizTime;
    const float invMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : FLT_MAX;
    float px[kMaxCandidates], pz[kMaxCandidates];
    const int count = pattern(desired, params, px, pz);

    // Centre and spread share out the speed range. With velBias 0.5 and a desired speed equal to
    // maxSpeed, the outer ring's first point lands on the desired velocity itself.
    float spread = maxSpeed * (1.0f - params.velBias);
    float bestX = desired.x * params.velBias, bestZ = desired.z * params.velBias;
    // The small margin keeps full-speed candidates that rounding pushes just over the limit.
    const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    for (int k = 0; k < params.depth; ++k) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const float x = bestX + px[i] * spread, z = bestZ + pz[i] * spread;
            if (x * x + z * z > limit) continue;
            // Survivors are packed to the front, so score() sees a gap-free range [0, n).
            vx_[n] = x;
            vz_[n] = z;
            ++n;
        }
        score(n, pos, velocity, desired, invMaxSpeed, params);
        // In candidate order, the first of the lowest penalties wins. A candidate
        // that meets an obstacle before `soonest` cannot beat the best so far.
        float least = FLT_MAX, x = 0.0f, z = 0.0f;
        for (int s = 0; s < n; ++s) {
            // This solves the penalty formula for the meeting time needed to beat least, leaving
            // out the side term, which can only add. With least 3, velocity penalties 0.5 and
            // default weights, rest is 2.5 and soonest (1 - 0.1) * 2.5 = 2.25 seconds.
            const float rest = least - desiredPenalty_[s] - currentPenalty_[s];
            const float soonest = (params.weightToi / rest - 0.1f) * params.horizTime;
            if (soonest - params.horizTime > -FLT_EPSILON || hit_[s] < soonest) continue;
            const float side = circles_ > 0 ? side_[s] / float(circles_) : 0.0f;
            // The 0.1 bounds the cost of an immediate hit: at the default weight it is 25, against
            // about 2.27 for a hit at the horizon.
            const float penalty = desiredPenalty_[s] + currentPenalty_[s] + params.weightSide * side +
                                  params.weightToi * (1.0f / (0.1f + hit_[s] * invHorizon));
            if (penalty < least) {
                least = penalty;
                x = vx_[s];
                z = vz_[s];
            }
        }
        // If no candidate was accepted, this is zero: the agent stops, or the next pass searches
        // around standstill.
        bestX = x;
        bestZ = z;
        spread *= 0.5f;
    }
    return {bestX, 0.0f, bestZ};
}

}  // namespace kf
