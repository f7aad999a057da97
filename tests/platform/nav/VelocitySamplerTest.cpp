/*
 * Compares VelocitySampler with Detour's own obstacle avoidance query on thousands of random
 * scenes. The library's answer serves as the expected value: both are given the same neighbours,
 * walls and settings, and the chosen velocities must agree to the last bit. One seeded generator
 * supplies the scenes, so a failing scene number can be found again. A final count makes sure that
 * the scenes were hard enough to mean something.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <DetourObstacleAvoidance.h>

#include "platform/nav/VelocitySampler.h"

namespace kf {
namespace {

// Agents in crowded places: neighbours close by or overlapping, walls near
// and touching, every sampling quality the crowd uses.
struct Scene {
    glm::vec3 pos, velocity, desired;
    float radius, maxSpeed;
    struct Circle {
        glm::vec3 p, velocity, desired;
        float radius;
    };
    std::vector<Circle> circles;
    std::vector<std::pair<glm::vec3, glm::vec3>> segments;
};

Scene randomScene(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A horizontal vector with x and z each within plus or minus scale; y stays 0 because
    // velocities and offsets live on the ground plane.
    const auto flat = [&](float scale) { return glm::vec3(u(rng), 0.0f, u(rng)) * scale; };
    Scene s;
    s.pos = {u(rng) * 20.0f, u(rng) * 0.2f, u(rng) * 20.0f};
    s.radius = 0.3f + unit(rng) * 0.7f;
    s.maxSpeed = 0.5f + unit(rng) * 5.0f;
    s.velocity = flat(s.maxSpeed);
    // Now and then nothing is desired: the pattern has no direction.
    s.desired = rng() % 10 == 0 ? glm::vec3(0.0f) : flat(s.maxSpeed);
    // The remainder gives 0 to 7 neighbours, and 0 to 8 walls below, so empty surroundings are
    // covered as well.
    const int circles = int(rng() % 8);
    for (int i = 0; i < circles; ++i)
        s.circles.push_back({s.pos + flat(2.5f) + glm::vec3(0, u(rng) * 0.1f, 0), flat(3.0f), flat(3.0f),
                             0.3f + unit(rng) * 0.7f});
    const int segments = int(rng() % 9);
    for (int i = 0; i < segments; ++i) {
        glm::vec3 p = s.pos + flat(3.0f), q = s.pos + flat(3.0f);
        if (rng() % 4 == 0) {
            // A wall through the agent: it touches it.
            const glm::vec3 along = flat(2.0f);
            p = s.pos - along;
            q = s.pos + along * unit(rng);
        }
        s.segments.emplace_back(p, q);
    }
    return s;
}

TEST(VelocitySampler, ChoosesTheLibrarysVelocityBitForBit) {
    const VelocitySampler::Params qualities[] = {
        {0.5f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 5, 2, 1},
        {0.5f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 5, 2, 2},
        {0.5f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 7, 2, 3},
        {0.4f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 7, 2, 5},
        {0.3f, 1.0f, 1.5f, 0.5f, 4.0f, 1.5f, 9, 3, 2},
    };
    dtObstacleAvoidanceQuery* library = dtAllocObstacleAvoidanceQuery();
    // Both samplers get the same capacity, so neither drops a neighbour or wall that the other
    // keeps.
    ASSERT_TRUE(library->init(VelocitySampler::kMaxCircles, VelocitySampler::kMaxSegments));
    VelocitySampler ours;
    std::mt19937 rng(20261223);
    int moved = 0;
    for (int n = 0; n < 4000; ++n) {
        const Scene s = randomScene(rng);
        for (const VelocitySampler::Params& q : qualities) {
            // Both are emptied for each quality; otherwise the obstacles of the previous round
            // would still be there and pile up.
            library->reset();
            ours.reset();
            for (const Scene::Circle& c : s.circles) {
                // The library takes pointers to three floats in a row, which the address of x in a
                // glm::vec3 provides.
                library->addCircle(&c.p.x, c.radius, &c.velocity.x, &c.desired.x);
                ours.addCircle(c.p, c.radius, c.velocity, c.desired);
            }
            for (const auto& [p, q2] : s.segments) {
                library->addSegment(&p.x, &q2.x);
                ours.addSegment(p, q2);
            }
            dtObstacleAvoidanceParams p{};
            p.velBias = q.velBias;
            p.weightDesVel = q.weightDesVel;
            p.weightCurVel = q.weightCurVel;
            p.weightSide = q.weightSide;
            p.weightToi = q.weightToi;
            p.horizTime = q.horizTime;
            p.adaptiveDivs = (unsigned char)q.divs;
            p.adaptiveRings = (unsigned char)q.rings;
            p.adaptiveDepth = (unsigned char)q.depth;
            glm::vec3 expected(0.0f);
            library->sampleVelocityAdaptive(&s.pos.x, s.radius, s.maxSpeed, &s.velocity.x, &s.desired.x, &expected.x, &p);
            const glm::vec3 chosen = ours.sample(s.pos, s.radius, s.maxSpeed, s.velocity, s.desired, q);
            // Comparing bytes leaves no tolerance and even tells 0.0 from -0.0, which a comparison
            // of floats would treat as equal.
            ASSERT_EQ(0, std::memcmp(&expected, &chosen, sizeof chosen))
                << "scene " << n << " divs " << q.divs << " depth " << q.depth << ": library (" << expected.x << ", "
                << expected.z << "), ours (" << chosen.x << ", " << chosen.z << ")";
            // Adds 1 when avoidance changed the desired velocity. Over 4000 scenes with 5
            // qualities that is 20000 choices, and more than a fifth must differ, so two samplers
            // that merely returned the desired velocity would not pass.
            moved += glm::distance(chosen, s.desired) > 0.01f;
        }
    }
    dtFreeObstacleAvoidanceQuery(library);
    // The scenes do make the choice stray from the desired velocity.
    EXPECT_GT(moved, 4000);
}

}  // namespace
}  // namespace kf
