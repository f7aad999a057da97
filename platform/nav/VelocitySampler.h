#pragma once
#include <glm/glm.hpp>

namespace kf {

// Chooses an agent's velocity among candidates around the one it wants,
// weighing how far each strays from the desired and the current velocity,
// which side of each neighbour it passes, and how soon it would meet a
// neighbour or a wall. Candidates lie on rings around a centre biased toward
// the desired velocity; each further pass samples rings half as wide around
// the best so far.
//
// This is the adaptive sampling of Detour's obstacle avoidance, chosen
// velocity for chosen velocity, but the candidates of a pass are scored side
// by side (one obstacle at a time for all of them) so that the compiler can
// score several at once; the library scores them one by one.
class VelocitySampler {
public:
    struct Params {
        float velBias = 0.5f;
        float weightDesVel = 2.0f;
        float weightCurVel = 0.75f;
        float weightSide = 0.75f;
        float weightToi = 2.5f;
        float horizTime = 2.5f;
        int divs = 5;   // candidates per ring (odd)
        int rings = 2;
        int depth = 1;  // passes
    };
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxDivs = 32;
    static constexpr int kMaxRings = 4;

    void reset() { circles_ = segments_ = 0; }
    // A neighbour at p with its radius, current and desired velocity; beyond kMaxCircles, ignored.
    void addCircle(const glm::vec3& p, float radius, const glm::vec3& velocity, const glm::vec3& desired);
    // A wall from p to q; beyond kMaxSegments, ignored.
    void addSegment(const glm::vec3& p, const glm::vec3& q);

    // The chosen velocity (y = 0) for an agent at pos.
    glm::vec3 sample(const glm::vec3& pos, float radius, float maxSpeed, const glm::vec3& velocity,
                     const glm::vec3& desired, const Params& params);

private:
    static constexpr int kMaxCandidates = kMaxDivs * kMaxRings + 1;

    struct Circle {
        glm::vec3 p, velocity, desired;
        float radius;
        // Set per sample() call: the side directions, and the sweep's constant terms.
        float dpx, dpz, npx, npz;
        float sx, sz, c;
    };
    struct Segment {
        glm::vec3 p, q;
        bool touch;  // the agent stands on it
    };

    void prepare(const glm::vec3& pos, float radius, const glm::vec3& desired);
    int pattern(const glm::vec3& desired, const Params& params, float* px, float* pz) const;
    // Scores candidates [0, n): the velocity penalties, side bias and earliest meeting time.
    void score(int n, const glm::vec3& pos, const glm::vec3& velocity, const glm::vec3& desired, float invMaxSpeed,
               const Params& params);

    Circle circle_[kMaxCircles];
    Segment segment_[kMaxSegments];
    int circles_ = 0;
    int segments_ = 0;

    // The candidates of one pass, side by side.
    alignas(32) float vx_[kMaxCandidates];
    alignas(32) float vz_[kMaxCandidates];
    alignas(32) float desiredPenalty_[kMaxCandidates];
    alignas(32) float currentPenalty_[kMaxCandidates];
    alignas(32) float side_[kMaxCandidates];
    alignas(32) float hit_[kMaxCandidates];
};

}  // namespace kf
