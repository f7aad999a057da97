/*
 * Walks agents over a flat field and checks where they end up, through a NavWorld registered with
 * the engine. A test builds its scene inside load, gives destinations afterwards, then advances
 * the engine with frames or runUntil and reads the agents' transforms. Changes to the scene, such
 * as a destroyed wall or a disabled agent, are followed by further frames before their effect is
 * measured. Positions are mostly compared on the ground plane with a tolerance, and exactly where
 * the navigation must not write to the transform at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavWorld.h"
#include "tests/platform/physics/SceneFixture.h"

namespace kf {
namespace {

// A 40 by 40 field of walkable ground with its top at y = 0.
class AgentTest : public test::SceneFixture {
protected:
    // The system joins the engine here, before a test body loads its scene, so the mesh can be
    // asserted as baked right after load. The reference stays for counts and point queries.
    AgentTest() : nav(engine.addSystem(std::make_shared<NavWorld>())) {}

    static void field(Scene& s) {
        Object& g = s.create("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0; it reaches
        // from -20 to 20 in x and z.
        g.transform().setPosition({0, -0.5f, 0});
        g.add<NavSurface>().size = {40, 1, 40};
    }
    static Object& wall(Scene& s, const glm::vec3& at, const glm::vec3& size, float yawDegrees = 0.0f) {
        Object& w = s.create("Wall");
        w.transform().setPosition(at);
        w.transform().setEulerAngles({0, yawDegrees, 0});
        w.add<NavObstacle>().size = size;
        return w;
    }
    static NavAgent& agent(Scene& s, const std::string& name, const glm::vec3& at) {
        Object& o = s.create(name);
        o.transform().setPosition(at);
        return o.add<NavAgent>();
    }
    static glm::vec3 where(const NavAgent& a) { return a.transform().position(); }
    // Leaves the height out, because an agent on the surface may sit slightly above or below y = 0
    // and that must not count as distance to a goal.
    static float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

    NavWorld& nav;
};

class StoppingDistanceTest : public AgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(StoppingDistanceTest, WalksAroundAWallAndStopsWithinStoppingDistance) {
    const float stopping = GetParam();
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        // The wall covers x from -0.5 to 0.5 and z from -5 to 5, squarely across the straight line
        // from the start to the goal.
        wall(s, {0, 1, 0}, {1, 2, 10});
        a = &agent(s, "Knight", {-8, 0, 0});
        a->stoppingDistance = stopping;
    });
    ASSERT_TRUE(nav.baked());
    const glm::vec3 goal{8, 0, 0};
    a->setDestination(goal);

    float widest = 0.0f;
    bool touchedWall = false;
    const bool arrived = runUntil(
        [&] {
            const glm::vec3 p = where(*a);
            widest = std::max(widest, std::abs(p.z));
            // The wall's half extents grown by the agent's radius, less 0.05 of slack: with a
            // radius of 0.5, a centre within 0.95 in x and 5.45 in z counts as touching. The flag
            // is sticky, so one bad moment anywhere on the way fails the test.
            touchedWall |= std::abs(p.x) < 0.5f + a->radius - 0.05f && std::abs(p.z) < 5.0f + a->radius - 0.05f;
            // Being near is not enough: the speed must have dropped too, otherwise an agent
            // running through the goal would count as arrived.
            return flatDistance(p, goal) <= stopping + 0.15f && glm::length(a->velocity()) < 0.01f;
        },
        30.0);
    ASSERT_TRUE(arrived) << "stopped at " << where(*a).x << ", " << where(*a).z;
    EXPECT_FALSE(touchedWall);
    EXPECT_GT(widest, 5.0f);  // it went round the end of the wall
    EXPECT_NEAR(where(*a).y, 0.0f, 0.2f);  // on the ground's surface
    // It came close to the stopping distance, not to a halt far short of it.
    EXPECT_GT(flatDistance(where(*a), goal), stopping - 0.3f);
    EXPECT_LE(a->remainingDistance(), stopping + 0.15f);

    const glm::vec3 rest = where(*a);
    // A further second at rest catches an agent that keeps creeping or jittering around its
    // stopping point.
    frames(60);
    EXPECT_LT(glm::distance(where(*a), rest), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistanceTest, ::testing::Values(0.0f, 1.5f, 4.0f));

TEST_F(AgentTest, RemainingDistanceFollowsThePathAroundTheWall) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        wall(s, {0, 1, 0}, {1, 2, 20});
        a = &agent(s, "Knight", {-3, 0, 0});
    });
    a->setDestination({3, 0, 0});
    EXPECT_NEAR(a->remainingDistance(), 6.0f, 0.01f);  // straight line until it moves
    // The path is planned during updates, so the longer distance can only be expected after a few
    // frames.
    frames(5);
    // Round the wall's end: at least twice the way to z = 10.5.
    EXPECT_GT(a->remainingDistance(), 20.0f);
}

// Each row takes the wall away in its own manner.
enum class Removal { Destroy, Hide, Disable };

class ObstacleRemovalTest : public AgentTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(ObstacleRemovalTest, RemovedObstacleOpensThePath) {
    NavAgent* a = nullptr;
    Object* w = nullptr;
    load([&](Scene& s) {
        field(s);
        // With a length of 44 on a field of 40, the wall sticks out 2 beyond both edges and leaves
        // no gap to walk through.
        w = &wall(s, {0, 1, 0}, {1, 2, 44});  // the whole field's width
        a = &agent(s, "Knight", {-8, 0, 0});
    });
    EXPECT_EQ(nav.obstacleCount(), 1u);
    const glm::vec3 goal{8, 0, 0};
    a->setDestination(goal);
    frames(300);
    // The wall's face is at x = -0.5 and the agent's radius holds its centre further back; -0.9
    // leaves some slack for that.
    EXPECT_LT(where(*a).x, -0.9f);  // held on its own side

    switch (GetParam()) {
        case Removal::Destroy: scene().destroy(*w); break;
        case Removal::Hide: w->setActive(false); break;
        case Removal::Disable: w->get<NavObstacle>()->setEnabled(false); break;
    }
    // No new destination is given: the blocked agent has to notice the opening and carry on by
    // itself.
    EXPECT_TRUE(runUntil([&] { return flatDistance(where(*a), goal) < 0.2f; }, 15.0));
    EXPECT_EQ(nav.obstacleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, ObstacleRemovalTest, ::testing::Values(Removal::Destroy, Removal::Hide, Removal::Disable),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Removal::Destroy: return "Destroy";
                                 case Removal::Hide: return "Hide";
                                 case Removal::Disable: return "Disable";
                             }
                             // Not reached for the three values above. A new Removal needs its own
                             // case, since GoogleTest does not accept an empty test name.
                             return "";
                         });

TEST_F(AgentTest, DestinationInsideAnObstacleLeadsToItsEdge) {
    NavAgent* a = nullptr;
    Object* keep = nullptr;
    load([&](Scene& s) {
        field(s);
        keep = &wall(s, {8, 2, 0}, {12, 4, 12});  // a castle keep; its middle is off the mesh
        a = &agent(s, "Knight", {-8, 0, 0});
    });
    const glm::vec3 middle{8, 0, 0};
    a->setDestination(middle);
    frames(400);
    // At the keep's wall (6 from its middle, plus the agent's radius), at rest.
    EXPECT_NEAR(flatDistance(where(*a), middle), 6.5f, 0.4f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);

    // The destination is not set again, so the agent must have kept the middle as its goal and not
    // the edge point it settled for.
    scene().destroy(*keep);  // the keep falls
    EXPECT_TRUE(runUntil([&] { return flatDistance(where(*a), middle) < 0.2f; }, 10.0));
}

TEST_F(AgentTest, ObstacleAddedLaterBlocksAndItsTurnCounts) {
    load([&](Scene& s) { field(s); });
    // Finding ground here first shows that the later miss comes from the wall and not from a hole
    // in the field.
    ASSERT_TRUE(nav.nearestPoint({5, 0, 5}, 0.3f));
    // A 2 by 8 wall turned 45 degrees: (5, 5) is inside it, (8, 5) and (3.5, 8) only inside its bounding box.
    wall(scene(), {5, 1, 5}, {2, 2, 8}, 45.0f);
    frames(3);
    EXPECT_FALSE(nav.nearestPoint({5, 0, 5}, 0.3f));
    // The offset (1.5, 1.5) is about 2.1 along the turned wall, inside its half length of 4. A
    // wall whose turn was ignored would reach only 1 in x and leave this point free.
    EXPECT_FALSE(nav.nearestPoint({6.5f, 0, 6.5f}, 0.3f));  // along its length
    // The offset (3, 0) lies about 2.1 across the wall, whose half width is 1, so even with the
    // agent's radius as margin there is ground within 0.3.
    EXPECT_TRUE(nav.nearestPoint({8, 0, 5}, 0.3f));
    EXPECT_TRUE(nav.nearestPoint({3.5f, 0, 8}, 0.3f));
}

TEST_F(AgentTest, AgentsMeetingHeadOnPassWithoutOverlapping) {
    NavAgent *a = nullptr, *b = nullptr;
    load([&](Scene& s) {
        field(s);
        a = &agent(s, "Knight", {-8, 0, 0});
        b = &agent(s, "Enemy", {8, 0, 0});
    });
    // Both walk the same line z = 0 in opposite directions, so without avoidance they would meet
    // in the middle.
    a->setDestination({8, 0, 0});
    b->setDestination({-8, 0, 0});
    float closest = 100.0f;
    const bool crossed = runUntil(
        [&] {
            closest = std::min(closest, flatDistance(where(*a), where(*b)));
            return flatDistance(where(*a), {8, 0, 0}) < 0.3f && flatDistance(where(*b), {-8, 0, 0}) < 0.3f;
        },
        20.0);
    EXPECT_TRUE(crossed);
    // Allows the circles to dip into each other by a tenth of their summed radii: with radii of
    // 0.5 the centres stay more than 0.9 apart.
    EXPECT_GT(closest, 0.9f * (a->radius + b->radius));
}

// Two companies of 60 cross through each other: more agents than get a path
// planned in one update, all ordered at once.
TEST_F(AgentTest, CompaniesCrossingKeepApartAndAllArrive) {
    std::vector<NavAgent*> agents;
    std::vector<glm::vec3> goals;
    load([&](Scene& s) {
        field(s);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 60; ++i) {
                // Twelve to a row and five rows per side: x runs from 6 to 12 away from the middle
                // and z from -8.25 to 8.25. Mirroring x for the goal sends an agent to the
                // starting place of its counterpart.
                const glm::vec3 home{(side ? 1.0f : -1.0f) * (6.0f + float(i / 12) * 1.5f), 0, float(i % 12) * 1.5f - 8.25f};
                agents.push_back(&agent(s, side ? "Enemy" : "Knight", home));
                goals.push_back({-home.x, 0, home.z});
            }
    });
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination(goals[i]);

    int worstOverlaps = 0;
    // Counts pairs closer than 0.8 of their summed radii, starting j after i so that a pair counts
    // once and no agent is compared with itself.
    auto overlaps = [&] {
        int n = 0;
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                n += flatDistance(where(*agents[i]), where(*agents[j])) < 0.8f * (agents[i]->radius + agents[j]->radius);
        return n;
    };
    const bool allThere = runUntil(
        [&] {
            // Taken before the early return below, so that the crush in the middle is measured
            // while agents are still on their way.
            worstOverlaps = std::max(worstOverlaps, overlaps());
            for (std::size_t i = 0; i < agents.size(); ++i)
                if (flatDistance(where(*agents[i]), goals[i]) > 0.5f) return false;
            return true;
        },
        40.0);
    EXPECT_TRUE(allThere);
    EXPECT_LE(worstOverlaps, 2);
}

TEST_F(AgentTest, StoppedFlagHaltsAndReleasesTheAgent) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        a = &agent(s, "Knight", {-10, 0, 0});
    });
    a->setDestination({10, 0, 0});
    frames(60);
    a->isStopped = true;
    frames(30);  // brakes within half a second
    const glm::vec3 held = where(*a);
    frames(60);
    EXPECT_LT(glm::distance(where(*a), held), 0.02f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    // Clearing the flag is the only order given: the destination must have survived the stop.
    a->isStopped = false;
    EXPECT_TRUE(runUntil([&] { return flatDistance(where(*a), {10, 0, 0}) < 0.2f; }, 15.0));
}

TEST_F(AgentTest, DisabledAgentLeavesItsTransformAlone) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        a = &agent(s, "Unit", {-10, 0, 0});
    });
    a->setDestination({10, 0, 0});
    frames(30);
    a->setEnabled(false);
    EXPECT_EQ(nav.agentCount(), 1u);  // it leaves the crowd with the next move
    a->transform().setPosition({0, 3, 12});  // a mirrored unit following its stream
    frames(60);
    EXPECT_EQ(nav.agentCount(), 0u);
    // Exact equality on purpose: even a snap to the ground from y = 3 would show that the
    // navigation still writes to the transform.
    EXPECT_EQ(where(*a), glm::vec3(0, 3, 12));

    // Enabled again, it joins where it stands (snapped onto the ground) and goes on.
    a->setEnabled(true);
    frames(1);
    EXPECT_NEAR(where(*a).y, 0.0f, 0.2f);
    EXPECT_NEAR(where(*a).z, 12.0f, 0.2f);
    EXPECT_TRUE(runUntil([&] { return flatDistance(where(*a), {10, 0, 0}) < 0.2f; }, 15.0));
}

TEST_F(AgentTest, GameCodeMovingTheTransformPlacesTheAgent) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        a = &agent(s, "Unit", {-10, 0, 0});
    });
    a->setDestination({-10, 0, 10});
    frames(10);
    // The jump happens halfway along a walk. The agent must neither be pulled back to its old
    // place nor lose its destination, which it then reaches from the new one.
    a->transform().setPosition({10, 0, 0});
    frames(1);
    EXPECT_LT(flatDistance(where(*a), {10, 0, 0}), 0.2f);
    EXPECT_TRUE(runUntil([&] { return flatDistance(where(*a), {-10, 0, 10}) < 0.2f; }, 15.0));
}

TEST_F(AgentTest, AgentsJoinAndLeaveWithTheirObjects) {
    load([&](Scene& s) { field(s); });
    EXPECT_EQ(nav.agentCount(), 0u);
    auto& prefab = engine.templates().add("Soldier");
    prefab.root().add<NavAgent>().speed = 5.0f;
    std::vector<Object*> made;
    for (int i = 0; i < 5; ++i) made.push_back(&scene().instantiate(prefab, {float(i) * 2, 0, 0}, glm::quat(1, 0, 0, 0)));
    // Ordered before a frame has run since the object was made, so the destination must be kept
    // until the agent joins the crowd.
    made[0]->get<NavAgent>()->setDestination({0, 0, 10});
    frames(1);
    EXPECT_EQ(nav.agentCount(), 5u);
    scene().destroy(*made[1]);
    scene().destroy(*made[2]);
    frames(1);
    EXPECT_EQ(nav.agentCount(), 3u);
    EXPECT_TRUE(runUntil([&] { return flatDistance(made[0]->transform().position(), {0, 0, 10}) < 0.2f; }, 10.0));
}

TEST_F(AgentTest, AgentsStandStillWhileTheClockStands) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        a = &agent(s, "Knight", {-10, 0, 0});
    });
    a->setDestination({10, 0, 0});
    engine.setTimeScale(0.0f);
    frames(60);
    // The order was given while time stands, so the 60 frames may pass but must not move the
    // agent; the same order takes effect once the scale is back at 1.
    EXPECT_LT(flatDistance(where(*a), {-10, 0, 0}), 1e-4f);
    engine.setTimeScale(1.0f);
    frames(60);
    EXPECT_GT(where(*a).x, -9.0f);
}

TEST_F(AgentTest, AgentTurnsTowardWhereItWalksAtItsAngularSpeed) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        field(s);
        a = &agent(s, "Knight", {0, 0, 0});  // facing +z
        a->angularSpeed = 90.0f;
        // A high acceleration keeps the start-up short, so that the angle measured after half a
        // second reflects the turning speed.
        a->acceleration = 100.0f;
    });
    a->setDestination({10, 0, 0});  // a quarter turn to the right
    frames(30);  // half a second: at most 45 degrees
    const glm::vec3 f = a->transform().forward();
    // With x first, atan2 gives 0 degrees for facing +z and 90 for +x, so half a second at 90
    // degrees per second reads as 45.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.0f, 3.0f);
    frames(60);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 0.01f);
}

TEST_F(AgentTest, SceneWithoutGroundHasNoMesh) {
    NavAgent* a = nullptr;
    load([&](Scene& s) { a = &agent(s, "Knight", {0, 0, 0}); });
    EXPECT_FALSE(nav.baked());
    a->setDestination({5, 0, 0});
    frames(30);
    // Without a mesh a destination must have no effect, and the transform must stay exactly as
    // placed.
    EXPECT_EQ(where(*a), glm::vec3(0.0f));
}

}  // namespace
}  // namespace kf
