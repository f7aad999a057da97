// The battle camera and touch controls on a small scene: a tilted camera,
// its border markers, the quarter turn, the axis pan, the joystick and the
// wheel and pinch zoom.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "frontend/settings/SettingsPanelState.h"
#include "frontend/camera/CamController.h"
#include "frontend/camera/CameraBehaviors.h"
#include "frontend/camera/CameraBorderRestrict.h"
#include "frontend/camera/CameraZoom.h"
#include "frontend/camera/Joystick.h"
#include "battle/Mobile.h"
#include "frontend/camera/camrotate.h"
#include "platform/core/Camera.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Builder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/EngineFixture.h"

namespace keepfall::test {
namespace {

// Checks the camera controls on a small scene built in code, with a tilted camera, the touch
// buttons and the turn object. Each test adds the behaviour it needs to that camera, sets the
// speeds that the settings would normally supply, queues input or calls a handler, runs frames and
// compares position, direction or distance. Speeds and modes are kept per engine and not in the
// components, so tests write them through the engine. The zoom tests extend the same fixture with
// a pointer system, border markers and distance limits.
constexpr float kEps = 1e-4f;

class CameraTest : public kf::test::EngineFixture {
protected:
    // The store is provided before the load because the scene writes its camera record on
    // starting. The one frame lets the components start before a test touches them.
    CameraTest() {
        engine.provide<kf::KeyValueStore>(store);
        addScene("field", [this](kf::Engine& e) { build(e); });
        load("field");
        frames(1);
    }

    // Runs inside the load and fills the fixture's pointers, so these are good only while this
    // scene is loaded.
    void build(kf::Engine& e) {
        kf::Scene& s = e.scene();
        kf::Object& cam = s.create("Main Camera");
        // As far up as back, with a 45 degree tilt, so the middle of the view meets the ground at
        // the origin.
        cam.transform().setPosition({0, 20, -20});
        cam.transform().setEulerAngles({45, 0, 0});  // tilted down toward +z
        cam.add<kf::Camera>().isMain = true;
        camera = &cam;
        kf::Object& mobileObject = s.create("Mobile");
        mobile = &mobileObject.add<Mobile>();
        // The sprite names that the selection button is later expected to show.
        mobile->moveUnits = "move";
        mobile->selectUnits = "select";
        kf::Object& canvas = kf::ui::canvas(s, "Canvas");
        kf::Object& group = kf::ui::element(canvas, "Buttons", kf::ui::Placement::fill());
        // The default placement puts the image in the middle of the screen, where the zoom tests
        // use it as interface to point at.
        kf::ui::image(group, "Deploy units button", {});
        kf::ui::image(group, "Switch selection mode button", {});
        turn = &s.create("Rotate").add<camrotate>();
    }
    glm::vec3 cameraAt() const { return camera->transform().position(); }

    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    kf::Object* camera = nullptr;
    Mobile* mobile = nullptr;
    camrotate* turn = nullptr;
};

TEST_F(CameraTest, ArrowsPanAlongTheCamerasOwnAxesAtTheMoveSpeed) {
    // The speed is 0 until something sets it, and the arrows would then do nothing.
    CamController::movespeed(engine) = 10.0f;
    const glm::vec3 start = cameraAt();
    const glm::vec3 up = camera->transform().up();
    mobile->moveCameraButtonDown("up");
    frames(50);  // one second
    mobile->moveCameraButtonUp("up");
    const glm::vec3 moved = cameraAt() - start;
    EXPECT_NEAR(glm::length(moved), 10.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), up), 1.0f, kEps);  // tilted: up is not world up
    // The camera's up leans 45 degrees toward +z, so about 7.07 of the 10 units go forward.
    EXPECT_GT(moved.z, 1.0f);
}

TEST_F(CameraTest, OppositeArrowsCancelAndNeighboursGoDiagonally) {
    CamController::movespeed(engine) = 10.0f;
    const glm::vec3 start = cameraAt();
    mobile->moveCameraButtonDown("left");
    mobile->moveCameraButtonDown("right");
    frames(10);
    EXPECT_NEAR(glm::length(cameraAt() - start), 0.0f, kEps);
    // Left is still held, so adding up gives the diagonal.
    mobile->moveCameraButtonUp("right");
    mobile->moveCameraButtonDown("up");
    // Ten frames are 0.2 seconds, or 2 units at speed 10, enough to pass 1 along both axes.
    frames(10);
    const glm::vec3 d = cameraAt() - start;
    EXPECT_LT(glm::dot(d, camera->transform().right()), -1.0f);
    EXPECT_GT(glm::dot(d, camera->transform().up()), 1.0f);
    mobile->moveCameraButtonDown("sideways");  // not a direction: nothing
}

TEST_F(CameraTest, ArrowsStandStillAtTimeScaleZeroOrBeforeTheSettingsLoaded) {
    const glm::vec3 start = cameraAt();
    mobile->moveCameraButtonDown("left");
    frames(10);  // move speed still 0
    EXPECT_EQ(cameraAt(), start);
    CamController::movespeed(engine) = 10.0f;
    // The arrow is still held and now has a speed, so only the time scale can keep the camera
    // still.
    engine.setTimeScale(0.0f);
    frames(10);
    EXPECT_EQ(cameraAt(), start);
}

TEST_F(CameraTest, TheButtonGroupHidesWhileAPanelCoversTheBattle) {
    kf::Object* group = scene().find("Buttons");
    frames(1);
    EXPECT_TRUE(group->activeSelf());
    Manager::gameOver(engine) = true;
    frames(1);
    EXPECT_FALSE(group->activeSelf());
    // Cleared before the settings panel is set, so that the next hiding has one cause only.
    Manager::gameOver(engine) = false;
    SettingsPanelState::settingsMenu(engine) = camera;  // any shown object stands for the open panel
    frames(1);
    EXPECT_FALSE(group->activeSelf());
    SettingsPanelState::settingsMenu(engine) = {};
    frames(1);
    EXPECT_TRUE(group->activeSelf());
}

TEST_F(CameraTest, SwitchesFlipTheClassWideModesAndTheButtonsLook) {
    mobile->toggleDeployMode();
    // Deploy mode starts on, so the first toggle turns it off and the button white; the second
    // makes it red.
    EXPECT_FALSE(Mobile::deployMode(engine));
    EXPECT_EQ(scene().find("Deploy units button")->get<kf::ui::Image>()->colour, glm::vec4(1.0f));
    mobile->toggleDeployMode();
    EXPECT_EQ(scene().find("Deploy units button")->get<kf::ui::Image>()->colour, glm::vec4(1, 0, 0, 1));
    mobile->switchSelectionMode();
    EXPECT_TRUE(Mobile::selectionModeMove(engine));
    EXPECT_EQ(scene().find("Switch selection mode button")->get<kf::ui::Image>()->sprite, "move");
    mobile->switchSelectionMode();
    EXPECT_EQ(scene().find("Switch selection mode button")->get<kf::ui::Image>()->sprite, "select");
}

// Where the camera is put, and where it must be one frame later.
struct Clamp {
    glm::vec3 from, to;
};

class BorderTest : public CameraTest, public ::testing::WithParamInterface<Clamp> {};

TEST_P(BorderTest, KeepsTheCameraInsideTheMarkersAtItsHeight) {
    auto& border = camera->add<CameraBorderRestrict>();
    // Markers lie on the ground at height 0 while the camera flies above, so a clamp that also
    // took their height would show at once.
    auto marker = [&](glm::vec3 at) {
        kf::Object& m = scene().create("marker");
        m.transform().setPosition(at);
        return kf::ObjectRef(&m);
    };
    // The X markers bound x to -10..10 and the Z markers bound z to -30..-5; their other
    // coordinates must not matter.
    border.X1 = marker({-10, 0, 0});
    border.X2 = marker({10, 0, 0});
    border.Z1 = marker({0, 0, -30});
    border.Z2 = marker({0, 0, -5});
    camera->transform().setPosition(GetParam().from);
    frames(1);
    EXPECT_EQ(cameraAt(), GetParam().to);
}

// One case inside, one past each side, one exactly on a corner and one past two sides at once: x
// 99 becomes 10, z 99 becomes -5. The heights 7 and 1 show that y passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, BorderTest,
                         ::testing::Values(Clamp{{0, 20, -20}, {0, 20, -20}}, Clamp{{-15, 20, -20}, {-10, 20, -20}},
                                           Clamp{{15, 7, -20}, {10, 7, -20}}, Clamp{{0, 20, -40}, {0, 20, -30}},
                                           Clamp{{0, 20, 3}, {0, 20, -5}}, Clamp{{-10, 20, -5}, {-10, 20, -5}},
                                           Clamp{{99, 1, 99}, {10, 1, -5}}));

TEST_F(CameraTest, FourQuarterTurnsComeBackAndTheRecordFlipsEachTime) {
    EXPECT_EQ(store->getInt("camera"), 1);  // set when the scene started
    const glm::quat first = camera->transform().localRotation();
    const glm::vec3 forward = camera->transform().forward();
    // The record starts at 1, so the first turn writes 0.
    const int expected[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        turn->camrotation();
        EXPECT_EQ(store->getInt("camera"), expected[i]) << "after turn " << i + 1;
        if (i == 1) {
            EXPECT_NEAR(glm::dot(camera->transform().forward(), forward), -1.0f, kEps);  // reversed view
        }
    }
    // A quaternion and its negative are the same rotation, and a full circle of quarter turns may
    // end on the negative one, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(camera->transform().localRotation(), first)), 1.0f, kEps);
}

TEST_F(CameraTest, AQuarterTurnIsAboutTheCamerasOwnVerticalAxis) {
    const glm::vec3 up = camera->transform().up();
    const glm::vec3 forward = camera->transform().forward();
    turn->camrotation();
    // About the world's vertical the tilted camera's up would swing too and this product would be
    // 0.5; only a turn about its own up keeps 1.
    EXPECT_NEAR(glm::dot(camera->transform().up(), up), 1.0f, kEps);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), forward), 0.0f, kEps);
}

TEST_F(CameraTest, TheJoystickNegatesItsAxesWhileTheRecordIsNotOne) {
    kf::Object& canvas = kf::ui::canvas(scene(), "Stick canvas");
    kf::Object& base = kf::ui::element(canvas, "Joystick", kf::ui::Placement::at({0, 0}, {100, 100}, {120, 120}));
    Joystick& stick = base.add<Joystick>();
    stick.radius = 50.0f;
    stick.sensitivity = 1.0f;
    kf::ui::PointerEventData drag;
    // 25 pixels of a 50 pixel radius make an axis of 0.5.
    drag.position = base.get<kf::ui::RectTransform>()->screenRect().center() + glm::vec2(25, 0);  // half tilt right
    stick.onDrag(drag);
    EXPECT_NEAR(stick.axes().x, 0.5f, kEps);
    EXPECT_NEAR(engine.input().getAxis("Horizontal"), 0.5f, kEps);
    store->setInt("camera", 0);
    // The same drag again: the record is read during the drag, so the sign flips without a new
    // scene or stick.
    stick.onDrag(drag);
    EXPECT_NEAR(stick.axes().x, -0.5f, kEps);
    stick.onPointerUp(drag);
    EXPECT_EQ(engine.input().getAxis("Horizontal"), 0.0f);
}

TEST_F(CameraTest, TheAxisPanSmoothsPerFrameStaysInBoundsAndRunsWhilePaused) {
    auto& pan = camera->add<CameraBehaviors>();
    pan.BoundLeft = -5.0f;
    pan.BoundRight = 5.0f;
    // These two bound z, with the top as the lower value; the camera's -20 lies between them.
    pan.BoundTop = -25.0f;
    pan.BoundBottom = 0.0f;
    pan.breakSpeed = 0.5f;
    // The pan counts frames and not game time, so it must move even with the clock stopped.
    engine.setTimeScale(0.0f);
    input.next(kf::ScriptedInput::keyDown(kf::Key::D));
    frames(1);
    // Each frame covers half of what is left to full speed 1: 0.5, then 0.75. The position adds
    // these up.
    EXPECT_NEAR(pan.speedX, 0.5f, kEps);
    EXPECT_NEAR(cameraAt().x, 0.5f, kEps);
    frames(1);
    EXPECT_NEAR(pan.speedX, 0.75f, kEps);
    frames(50);
    // Fifty frames at nearly 1 a frame would go far beyond 5, so the camera rests exactly on the
    // bound.
    EXPECT_EQ(cameraAt().x, 5.0f);
    EXPECT_EQ(cameraAt().y, 20.0f);
}

TEST_F(CameraTest, ALowMaxSpeedCapsTheAxisPan) {
    auto& pan = camera->add<CameraBehaviors>();
    pan.BoundLeft = -100.0f;
    pan.BoundRight = 100.0f;
    pan.BoundTop = -100.0f;
    pan.BoundBottom = 100.0f;
    pan.maxSpeed = 0.2f;
    // Full speed from the first frame, with no ramp, so ten frames at the cap of 0.2 make exactly
    // 2 units.
    pan.breakSpeed = 1.0f;
    input.next(kf::ScriptedInput::keyDown(kf::Key::W));
    frames(10);
    EXPECT_NEAR(cameraAt().z, -20.0f + 2.0f, 1e-3f);
}

class CameraZoomTest : public CameraTest {
protected:
    // The tilted camera 20 up and 20 back sees the ground ahead 28.28 away.
    static constexpr float kStartDistance = 28.2843f;

    // The markers must exist before the reset, which places them through the border's references.
    // The pointer system is needed to tell the field from the interface.
    CameraZoomTest() {
        engine.addSystem(std::make_shared<kf::ui::EventSystem>(engine));  // what the pointer is over
        CamController::zoomSpeed(engine) = 5.0f;
        border = &camera->add<CameraBorderRestrict>();
        for (kf::ObjectRef* m : {&border->X1, &border->X2, &border->Z1, &border->Z2}) *m = &engine.scene().create("marker");
        zoom = &camera->add<CameraZoom>();
        zoom->nearest = 10.0f;
        zoom->farthest = 40.0f;
        reset();
    }
    // The camera and its rectangle as the scene set them.
    void reset() {
        // A zoom moves the border rectangle along with the camera, so both go back together; a
        // camera reset alone could be clamped by a rectangle left elsewhere.
        camera->transform().setPosition({0, 20, -20});
        border->X1->transform().setPosition({-5, 0, 0});
        border->X2->transform().setPosition({5, 0, 0});
        // Only 5 units of room before and behind the camera. Zooming in to 10 moves it about 12.9
        // along z, so a rectangle that stayed put would stop it.
        border->Z1->transform().setPosition({0, 0, -25});
        border->Z2->transform().setPosition({0, 0, -15});
    }
    // The pointer is moved first, because what lies under it decides whether the wheel counts; the
    // default point is clear of the image.
    void wheel(float notches, glm::vec2 at = {100, 100}) {
        input.next(kf::ScriptedInput::mouseMove(at));
        kf::InputEvent scroll{kf::InputEvent::Type::Scroll};
        scroll.scroll = notches;
        input.next(scroll);
        frames(1);
    }
    // Two fingers 100 pixels apart on the field, then `span` apart.
    void pinch(float span) {
        const glm::vec2 middle{300, 200};
        // The first frame only sets the starting distance between the fingers; the change in the
        // second is what zooms.
        input.next(kf::ScriptedInput::touchDown(0, middle - glm::vec2(50, 0)));
        input.next(kf::ScriptedInput::touchDown(1, middle + glm::vec2(50, 0)));
        frames(1);
        input.next(kf::ScriptedInput::touchMove(0, middle - glm::vec2(span / 2, 0)));
        input.next(kf::ScriptedInput::touchMove(1, middle + glm::vec2(span / 2, 0)));
        frames(1);
        // Lifted where they ended, so the release adds no zoom and the next pinch starts from two
        // new touches.
        input.next(kf::ScriptedInput::touchUp(0, middle - glm::vec2(span / 2, 0)));
        input.next(kf::ScriptedInput::touchUp(1, middle + glm::vec2(span / 2, 0)));
        frames(1);
    }

    CameraBorderRestrict* border = nullptr;
    CameraZoom* zoom = nullptr;
};

TEST_F(CameraZoomTest, TheWheelMovesTheCameraAlongItsViewAtTheZoomSpeedWithinItsLimits) {
    // Distance is the start less notches times speed, held to 10..40. Six notches in at speed 5
    // would give -1.7 and stop at 10; three out would give 43.3 and stop at 40.
    const struct {
        const char* name;
        float zoomSpeed;
        std::vector<float> notches;
        float distance;
    } cases[] = {{"one notch in", 5.0f, {1.0f}, kStartDistance - 5.0f},
                 {"two notches in at speed 2", 2.0f, {1.0f, 1.0f}, kStartDistance - 4.0f},
                 {"a half notch out (a fine wheel)", 5.0f, {-0.5f}, kStartDistance + 2.5f},
                 {"in past the nearest", 5.0f, {1, 1, 1, 1, 1, 1}, 10.0f},
                 {"out past the farthest", 5.0f, {-1, -1, -1}, 40.0f},
                 {"before the settings loaded", 0.0f, {1.0f}, kStartDistance}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        CamController::zoomSpeed(engine) = c.zoomSpeed;
        for (float n : c.notches) wheel(n);
        EXPECT_NEAR(*zoom->distance(), c.distance, 1e-3f);
        // Straight along the view: the camera still looks at the same ground point.
        const glm::vec3 p = cameraAt();
        EXPECT_NEAR(p.x, 0.0f, kEps);
        // At a 45 degree tilt the camera gains as much z as it loses height, about 3.54 each for a
        // notch of 5.
        EXPECT_NEAR(p.z - (-20.0f), 20.0f - p.y, 1e-3f);
        // The border rectangle came along: the clamp after the updates left the camera where the zoom put it.
        EXPECT_NEAR(glm::distance(p, glm::vec3(0, 20, -20)), std::abs(c.distance - kStartDistance), 1e-3f);
    }
}

TEST_F(CameraZoomTest, TheWheelOverTheInterfaceLeavesTheCameraAlone) {
    wheel(1.0f, {640, 360});  // on the image in the middle of the screen
    EXPECT_NEAR(*zoom->distance(), kStartDistance, 1e-3f);
    // The same notch off the image does zoom, so the standstill before came from the interface and
    // not from a dead wheel.
    wheel(1.0f);
    EXPECT_NEAR(*zoom->distance(), kStartDistance - 5.0f, 1e-3f);
}

TEST_F(CameraZoomTest, APinchZoomsInAsTheFingersSpreadAndOutAsTheyClose) {
    // At zoom speed 5, 180 pixels is 80 more, so two notches or 10 units in; 60 is 40 fewer, one
    // notch out. 900 would be twenty notches and stops at the nearest, and an unchanged span does
    // nothing.
    const struct {
        float span;  // from 100 pixels; 40 pixels a notch
        float distance;
    } cases[] = {{180.0f, kStartDistance - 10.0f}, {60.0f, kStartDistance + 5.0f}, {900.0f, 10.0f}, {100.0f, kStartDistance}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        reset();
        pinch(c.span);
        EXPECT_NEAR(*zoom->distance(), c.distance, 1e-3f);
    }
}

}  // namespace
}  // namespace keepfall::test
