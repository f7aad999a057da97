/*
 * Runs bodies through a headless engine and compares their motion with numbers worked out by hand.
 * A test builds its scene in load, keeps pointers to the objects made there, advances time with
 * frames, then reads the transform, the velocity or a raycast. Frames of kStep seconds carry one
 * physics step each, so expected values can be counted in steps; the clock test uses the fixture's
 * 1/60 s frames to show that steps don't depend on the frame rate.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/SceneFixture.h"

namespace kf {
namespace {

class BodyTest : public test::SceneFixture {
protected:
    static constexpr double kStep = 0.02;

    // The engine is a base class member, so it exists before this runs, and the world is
    // registered before a test can load a scene.
    BodyTest() : physics(engine.addSystem(std::make_shared<PhysicsWorld>())) {}

    static void ground(Scene& s) {
        Object& g = s.create("Ground");
        g.transform().setPosition({0, -0.5f, 0});  // top face at y = 0
        g.transform().setLocalScale({20, 1, 20});
        g.add<BoxCollider>();
    }
    static Rigidbody& ball(Scene& s, const glm::vec3& at) {
        Object& o = s.create("Ball");
        o.transform().setPosition(at);
        o.add<SphereCollider>().radius = 0.5f;
        return o.add<Rigidbody>();
    }

    PhysicsWorld& physics;
};

TEST_F(BodyTest, DynamicBodyFallsAndLands) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        ground(s);
        body = &ball(s, {0, 5, 0});
    });
    Transform& t = body->transform();

    frames(25, kStep);  // 0.5 s of free fall, one step per frame
    // Each step adds g x step to the velocity, then moves by it.
    const float fallen = 9.81f * float(kStep * kStep) * 25 * 26 / 2;
    // The steps add up to 1 + 2 + ... + 25 = 325, so the ball falls 9.81 x 0.0004 x 325 = 1.275.
    // The continuous formula gives 1.226, which the tolerance would reject.
    EXPECT_NEAR(t.position().y, 5.0f - fallen, 0.01f);
    EXPECT_NEAR(body->velocity.y, -9.81f * 0.5f, 0.01f);

    frames(150, kStep);
    // At rest the centre is one radius above the ground's top face at 0.
    EXPECT_NEAR(t.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 0.05f);
    EXPECT_NEAR(t.position().x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, StepsFollowTheScaledClock) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) { body = &ball(s, {0, 5, 0}); });

    engine.setTimeScale(0.0f);
    frames(30);
    EXPECT_EQ(physics.stepCount(), 0u);
    EXPECT_EQ(body->transform().position().y, 5.0f);

    // 50 steps to the second whatever the frame rate.
    engine.setTimeScale(1.0f);
    // One second at full scale gives 50 steps. The next second at half scale adds 25, and the
    // count is cumulative, hence 75.
    frames(60);
    EXPECT_EQ(physics.stepCount(), 50u);
    engine.setTimeScale(0.5f);
    frames(60);
    EXPECT_EQ(physics.stepCount(), 75u);
}

TEST_F(BodyTest, ForceActsOnceAsAContinuousForce) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        body = &ball(s, {0, 0, 0});
        body->mass = 2.0f;
        body->useGravity = false;
    });
    body->addForce({0, 100, 550});
    frames(1, kStep);
    EXPECT_FLOAT_EQ(body->velocity.y, 100 * 0.02f / 2);
    EXPECT_FLOAT_EQ(body->velocity.z, 550 * 0.02f / 2);
    // The force is spent by the first step: 550 x 0.02 / 2 = 5.5 stays unchanged. The first step
    // already moves at that speed, so 11 steps count towards the distance.
    frames(10, kStep);
    EXPECT_FLOAT_EQ(body->velocity.z, 5.5f);
    EXPECT_NEAR(body->transform().position().z, 5.5f * 0.02f * 11, 1e-4f);
}

TEST_F(BodyTest, DragSlowsAndGravityCanBeSwitchedOff) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        body = &ball(s, {0, 0, 0});
        body->useGravity = false;
        body->drag = 5.0f;
        body->velocity = {10, 0, 0};
    });
    frames(1, kStep);
    // The divisor is 1.1, giving 9.091; multiplying by 1 - 0.1 would give 9.0 and fail.
    EXPECT_NEAR(body->velocity.x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-4f);
    EXPECT_FLOAT_EQ(body->velocity.y, 0.0f);

    body->drag = 0.0f;
    body->useGravity = true;
    frames(1, kStep);
    EXPECT_NEAR(body->velocity.y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(BodyTest, GameCodeMovesBodiesAndSetsVelocity) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        body = &ball(s, {0, 0, 0});
        body->useGravity = false;
    });
    body->transform().setPosition({3, 4, 5});
    body->velocity = {0, 0, 1};
    frames(1, kStep);
    EXPECT_NEAR(body->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body->transform().position().z, 5.02f, 1e-5f);
    auto hit = physics.raycast({3, 10, 5.02f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyStopsFallingAndFollowsItsNewParent) {
    Rigidbody* body = nullptr;
    Object* carrier = nullptr;
    load([&](Scene& s) {
        body = &ball(s, {0, 5, 0});
        carrier = &s.create("Carrier");
        carrier->transform().setPosition({0, 4, 0});
    });
    frames(10, kStep);
    body->velocity = glm::vec3(0.0f);
    body->isKinematic = true;
    body->transform().setParent(carrier);
    // Measured after parenting, so only drift during the ride counts, not what setParent does to
    // the position.
    const glm::vec3 offset = body->transform().position() - carrier->transform().position();

    for (int i = 0; i < 20; ++i) {
        carrier->transform().translate({0.25f, 0, 0});
        frames(1, kStep);
    }
    EXPECT_NEAR(glm::distance(body->transform().position() - carrier->transform().position(), offset), 0.0f, 1e-4f);
    // Its collider went along.
    const glm::vec3 at = body->transform().position();
    auto hit = physics.raycast(at + glm::vec3(0, 5, 0), {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Ball");
    EXPECT_NEAR(hit->point.y, at.y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace kf
