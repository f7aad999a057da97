// Transforms, cameras and screen rays.
#include <glm/gtc/epsilon.hpp>

#include "platform/core/Camera.h"
#include "tests/support/EngineFixture.h"

namespace kf {
namespace {

// Poses objects in an empty scene and compares the resulting positions, axes and camera rays with
// values worked out by hand or sent back through the opposite call. Every test here compares
// through this helper, which holds each component to an absolute tolerance and prints both vectors
// on failure. The camera cases inherit the same scene set-up and repeat one test per camera
// setting.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                        << b.y << "," << b.z;
}

class SpaceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        addScene("s", [](Engine&) {});
        load("s");
    }
};

TEST_F(SpaceTest, ChildrenFollowTheirParentAndKeepTheirWorldPoseWhenReparented) {
    Object& castle = scene().create("castle");
    castle.transform().setPosition({10, 0, 0});
    // A yaw of 90 degrees turns forward from +z to +x and right from +x to -z, so the tower's
    // local (0, 0, 2) lands at 10 + 2 = 12 on x.
    castle.transform().setEulerAngles({0, 90, 0});
    Object& tower = scene().create("tower", &castle);
    tower.transform().setLocalPosition({0, 0, 2});  // two units in front of the castle
    expectNear(tower.transform().position(), {12, 0, 0});
    expectNear(tower.transform().forward(), {1, 0, 0});
    expectNear(castle.transform().right(), {0, 0, -1});

    // An arrow sticking into a unit: re-parent keeping its world pose, then follow.
    Object& arrow = scene().create("arrow");
    arrow.transform().setPosition({3, 1, 4});
    arrow.transform().setParent(&castle);
    expectNear(arrow.transform().position(), {3, 1, 4});
    // The move is along world axes: along the castle's own turned axes the arrow would end at (8,
    // 1, 4).
    castle.transform().translate({0, 0, 5});
    expectNear(arrow.transform().position(), {3, 1, 9});
    castle.transform().setParent(&arrow);  // a cycle is refused
    EXPECT_EQ(castle.transform().parent(), nullptr);
}

TEST_F(SpaceTest, EulerAnglesRoundTripAndRotateTurnsAboutOwnAxes) {
    Object& o = scene().create("o");
    // Angles must come back in the form they went in: 270 and not -90, 200 and not -160.
    for (glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 0), glm::vec3(10, 200, 5), glm::vec3(0, 270, 0)}) {
        o.transform().setEulerAngles(e);
        expectNear(o.transform().eulerAngles(), e, 1e-2f);
    }
    o.transform().setEulerAngles({0, 0, 0});
    // Four quarter turns add up to a full one; the fifth then shows that turns build on the
    // current rotation.
    for (int i = 0; i < 4; ++i) o.transform().rotate({0, 90, 0});
    expectNear(o.transform().forward(), {0, 0, 1});
    o.transform().rotate({0, 90, 0});
    expectNear(o.transform().forward(), {1, 0, 0});
}

TEST_F(SpaceTest, LookAtPointsForwardAtTheTarget) {
    Object& o = scene().create("o");
    o.transform().setPosition({1, 2, 3});
    o.transform().lookAt({1, 2, 13});
    expectNear(o.transform().forward(), {0, 0, 1});
    o.transform().lookAt({-9, 2, 3});
    expectNear(o.transform().forward(), {-1, 0, 0});
    expectNear(o.transform().up(), {0, 1, 0});
}

struct CameraCase {
    bool orthographic;
    glm::vec4 viewport;
};

class CameraRayTest : public SpaceTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRayTest, ScreenRaysPassThroughWhatWorldToScreenSays) {
    Object& camObj = scene().create("cam");
    camObj.transform().setPosition({0, 20, -15});
    // 20 down over 20 forward, a view tilted 45 degrees, with the first test point right on its
    // axis.
    camObj.transform().lookAt({0, 0, 5});
    Camera& cam = camObj.add<Camera>();
    cam.isMain = true;
    cam.orthographic = GetParam().orthographic;
    cam.viewport = GetParam().viewport;
    ASSERT_EQ(Camera::main(scene()), &cam);
    for (glm::vec3 p : {glm::vec3(0, 0, 5), glm::vec3(7, 0, 12), glm::vec3(-4, 1, -2)}) {
        const glm::vec3 s = cam.worldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        const Ray ray = cam.screenPointToRay(glm::vec2(s));
        const glm::vec3 toPoint = p - ray.origin;
        // The dot product is a distance along the ray only if the direction has unit length; at
        // that distance the ray must meet the point again.
        const float along = glm::dot(toPoint, ray.direction);
        expectNear(ray.at(along), p, 1e-2f);
    }
    // The middle of the viewport looks straight ahead.
    const glm::vec4 r = cam.pixelRect();
    // z and w serve as width and height. The corner has to be added, or a viewport that starts
    // away from zero would be missed.
    const Ray centre = cam.screenPointToRay({r.x + r.z / 2, r.y + r.w / 2});
    expectNear(centre.direction, camObj.transform().forward(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRayTest,
                         ::testing::Values(CameraCase{false, {0, 0, 1, 1}}, CameraCase{true, {0, 0, 1, 1}},
                                           CameraCase{false, {0.7f, 0.6f, 0.3f, 0.4f}}));

}  // namespace
}  // namespace kf
