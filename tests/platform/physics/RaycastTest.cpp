/*
 * Checks what rays hit in the physics world: the nearest collider, its point, normal and distance,
 * and when a change to an object shows. Tests build their scene through load(), may then change
 * objects and run frames, and cast rays into the PhysicsWorld that the fixture adds to its
 * headless engine. Hiding an object or disabling a collider must count at the very next ray, while
 * after moving, scaling or destroying one the tests run a frame first.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/PointerRay.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/SceneFixture.h"

namespace kf {
namespace {

class RaycastTest : public test::SceneFixture {
protected:
    // The engine is a base class member, so it exists before this runs and outlives the reference.
    // The world is added before a test loads its scene.
    RaycastTest() : physics(engine.addSystem(std::make_shared<PhysicsWorld>())) {}

    // A main camera 10 above the origin looking straight down: the screen's
    // centre ray is the downward axis through the origin.
    Camera& topCamera(Scene& s) {
        Object& o = s.create("Camera");
        o.transform().setPosition({0, 10, 0});
        o.transform().setEulerAngles({90, 0, 0});
        Camera& c = o.add<Camera>();
        c.isMain = true;
        return c;
    }
    // The collider keeps its default size, a unit cube, so a box at y = 4 has its top at 4.5.
    static Object& box(Scene& s, const std::string& name, const glm::vec3& at) {
        Object& o = s.create(name);
        o.transform().setPosition(at);
        o.add<BoxCollider>();
        return o;
    }
    std::optional<RaycastHit> tapCentre() {
        Camera* camera = Camera::main(scene());
        const glm::vec2 centre{engine.screen().width / 2.0f, engine.screen().height / 2.0f};
        return physics.raycast(camera->screenPointToRay(centre));
    }

    PhysicsWorld& physics;
};

TEST_F(RaycastTest, CameraRayHitsTheNearestColliderAndPassesHiddenOnes) {
    load([&](Scene& s) {
        topCamera(s);
        Object& ground = s.create("Ground");
        ground.add<PlaneCollider>();
        box(s, "Low", {0, 1, 0});
        box(s, "High", {0, 4, 0});
    });

    // Going down, the ray would meet High at 4.5, Low at 1.5 and the ground at 0. The camera's 10
    // less 4.5 gives 5.5, and the near plane at 0.3 leaves 5.2.
    auto hit = tapCentre();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "High");
    EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->distance, 5.5f - 0.3f, 1e-3f);  // the ray starts on the near plane
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    // Hidden during the frame: passed at once, without waiting for a step.
    scene().find("High")->setActive(false);
    hit = tapCentre();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Low");

    frames(1);
    // The other way out: the object stays active and only its collider is off, again with no frame
    // before the ray.
    scene().find("Low")->get<BoxCollider>()->setEnabled(false);
    hit = tapCentre();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Ground");
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
}

// Each row puts two colliders on the downward ray from y = 10; the nearer must
// win whichever of the physics world's stores (library world or kinematic
// tree) each one lives in.
struct NearestCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool nearKinematic;
    bool farKinematic;
    bool nearTrigger;
};

class NearestColliderTest : public RaycastTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestColliderTest, NearerColliderWins) {
    const NearestCase c = GetParam();
    auto make = [&](Scene& s, const char* name, float y, bool kinematic, bool trigger) {
        Object& o = s.create(name);
        o.transform().setPosition({0, y, 0});
        auto& capsule = o.add<CapsuleCollider>();
        capsule.isTrigger = trigger;
        if (kinematic) o.add<Rigidbody>().isKinematic = true;
    };
    load([&](Scene& s) {
        // Far is made first, so Near cannot win by being first in. The capsules reach 1 above
        // their centres: tops at 3 and 7, distances 7 and 3.
        make(s, "Far", 2.0f, c.farKinematic, false);
        make(s, "Near", 6.0f, c.nearKinematic, c.nearTrigger);
    });
    auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Near");
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);  // capsule top at 6 + 1
}

// All four pairings of static and kinematic, then a static trigger, which a ray must hit like a
// solid collider.
INSTANTIATE_TEST_SUITE_P(Stores, NearestColliderTest,
                         ::testing::Values(NearestCase{"StaticOverStatic", false, false, false},
                                           NearestCase{"KinematicOverStatic", true, false, false},
                                           NearestCase{"StaticOverKinematic", false, true, false},
                                           NearestCase{"KinematicOverKinematic", true, true, false},
                                           NearestCase{"TriggerOverKinematic", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a player points at: the ray from a camera through a pixel into the physics.
TEST_F(RaycastTest, APointerRayMeetsWhatIsUnderItsPixelAndNothingWithoutACamera) {
    load([&](Scene& s) {
        topCamera(s);
        box(s, "Low", {0, 1, 0});
    });
    const glm::vec2 centre{engine.screen().width / 2.0f, engine.screen().height / 2.0f};
    Ray ray;
    const auto hit = hitThrough(engine, Camera::main(scene()), centre, &ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Low");
    EXPECT_NEAR(ray.direction.y, -1.0f, 1e-4f) << "the ray cast is handed back";
    EXPECT_FALSE(hitThrough(engine, Camera::main(scene()), {0.0f, 0.0f})) << "a corner of the screen misses the box";
    EXPECT_FALSE(hitThrough(engine, nullptr, centre));
}

TEST_F(RaycastTest, MaximumLengthAndDirection) {
    load([&](Scene& s) { box(s, "Wall", {0, 0, 5}); });
    // The wall's near face is at 5 - 0.5 = 4.5: a limit of 4 falls short and 4.6 reaches it.
    // Distance is in world units, so the doubled direction must not halve it to 2.25.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 2}, 4.6f);  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(RaycastTest, FlatButtonsFollowTheirScaleAndPosition) {
    load([&](Scene& s) {
        Object& button = box(s, "MenuButton_01", {0, 0, 0});
        // Scale 5 by 1 gives half extents of 2.5 in x and 0.5 in z, so x = 2.4 hits and z = 0.6
        // misses. The later depth of 2.2 gives 1.1, which takes in z = 1.
        button.transform().setLocalScale({5, 0.001f, 1});
    });
    EXPECT_TRUE(physics.raycast({2.4f, 5, 0}, {0, -1, 0}));
    EXPECT_FALSE(physics.raycast({0, 5, 0.6f}, {0, -1, 0}));

    // Pressed: it grows, which the next frame's sync picks up.
    scene().find("MenuButton_01")->transform().setLocalScale({5, 0.001f, 2.2f});
    frames(1);
    EXPECT_TRUE(physics.raycast({0, 5, 1.0f}, {0, -1, 0}));

    scene().find("MenuButton_01")->transform().setPosition({20, 0, 0});
    frames(1);
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(physics.raycast({20, 5, 0}, {0, -1, 0}));
}

TEST_F(RaycastTest, CollidersWorkWhileTheClockStands) {
    // Set before the load, so not one step runs, as stepCount() confirms; the move must reach the
    // physics through the frame alone.
    engine.setTimeScale(0.0f);
    load([&](Scene& s) { box(s, "Page1", {0, 0, 0}); });
    frames(2);
    scene().find("Page1")->transform().setPosition({3, 0, 0});
    frames(1);
    EXPECT_EQ(physics.stepCount(), 0u);
    auto hit = physics.raycast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Page1");
}

TEST_F(RaycastTest, DestroyedCollidersLeaveTheWorld) {
    load([&](Scene& s) { box(s, "Cover", {0, 0, 0}); });
    scene().destroy(*scene().find("Cover"));
    frames(1);
    // The count shows that the collider was taken out, not merely missed by the ray.
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace kf
