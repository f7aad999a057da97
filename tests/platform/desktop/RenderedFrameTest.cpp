// Renders the test battlefield through the real window path (SDL's
// offscreen driver: a real GL context without a display) and checks the
// pixels of the PNG it writes. Each render runs in a child process: GL
// drivers keep allocations to the end of a process, which the sanitizer
// build's leak check would otherwise blame on the test.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "TestBattlefield.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Sky.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"

namespace kf {
namespace {

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // Top-left origin, as the file stores it.
    glm::vec3 at(int x, int y) const {
        const unsigned char* p = pixels.get() + (std::size_t(y) * width + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // From a bottom-left pixel position, as the engine counts.
    glm::vec3 atScreen(glm::vec2 p) const { return at(int(p.x), height - 1 - int(p.y)); }
};

class RenderedFrame : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The child has only the forking thread: a lock another thread held at
        // that moment stays held in it for good. The worker pool's helper, taking
        // the sanitizer's allocator lock as it starts, once hung a child that way,
        // so this process has no thread but this one when it forks.
        engine.setWorkerThreads(1);
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name has one
        path = std::filesystem::temp_directory_path() / ("keepfall-frame-" + std::to_string(::getpid()) + "-" + name + ".png");
        engine.scenes().add("field", [](Engine& e) { test::Battlefield::build(e, 6); });
        ASSERT_TRUE(engine.loadSceneNow("field"));
    }
    void TearDown() override { std::filesystem::remove(path); }

    // Renders and reads back; skips when this machine has no GL at all.
    Png render(int width, int height, int frames = 3) {
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.screenshotPath = path.string();
        o.frames = frames;
        o.beforeFrame = beforeFrame;
        const pid_t child = fork();
        if (child == 0) _exit(runDesktop(engine, o));  // no exit handlers: the driver's leftovers stay unreported
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 1) {
            ADD_FAILURE() << "no OpenGL context with SDL_VIDEODRIVER=" << std::getenv("SDL_VIDEODRIVER");
            return {};
        }
        EXPECT_EQ(code, 0);
        Png png;
        int channels = 0;
        png.pixels.reset(stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 4));
        EXPECT_NE(png.pixels, nullptr) << "no PNG at " << path;
        return png;
    }

    Engine engine;
    std::filesystem::path path;
    std::function<void(double)> beforeFrame;
};

TEST_F(RenderedFrame, WritesAPngOfTheWindowSize) {
    const Png png = render(640, 360, 1);
    ASSERT_TRUE(png.pixels);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 360);
}

TEST_F(RenderedFrame, ShowsThePanelInItsRectangle) {
    const Png png = render(1280, 720);
    ASSERT_TRUE(png.pixels);
    // A reference-sized screen: canvas units are pixels. Sample away from the caption.
    const glm::vec2 lo = test::Battlefield::kPanelMin, size = test::Battlefield::kPanelSize;
    for (glm::vec2 f : {glm::vec2(0.03f, 0.1f), glm::vec2(0.97f, 0.1f), glm::vec2(0.03f, 0.9f), glm::vec2(0.97f, 0.9f)}) {
        const glm::vec3 c = png.atScreen(lo + size * f);
        EXPECT_NEAR(c.r, test::Battlefield::kPanel.r, 0.03f) << f.x << "," << f.y;
        EXPECT_NEAR(c.g, test::Battlefield::kPanel.g, 0.03f) << f.x << "," << f.y;
        EXPECT_NEAR(c.b, test::Battlefield::kPanel.b, 0.03f) << f.x << "," << f.y;
    }
    // Just outside the panel the 3D view shows through.
    EXPECT_GT(glm::distance(png.atScreen(lo + glm::vec2(size.x + 12, size.y * 0.5f)), glm::vec3(test::Battlefield::kPanel)), 0.2f);
}

TEST_F(RenderedFrame, DrawsTheCaptionInsideThePanel) {
    const Png png = render(1280, 720);
    ASSERT_TRUE(png.pixels);
    // White glyphs on the green panel: some pixels near white, all inside the panel.
    const glm::vec2 lo = test::Battlefield::kPanelMin, size = test::Battlefield::kPanelSize;
    int bright = 0;
    for (int y = int(lo.y); y < int(lo.y + size.y); ++y)
        for (int x = int(lo.x); x < int(lo.x + size.x); ++x)
            if (glm::all(glm::greaterThan(png.atScreen({x, y}), glm::vec3(0.9f)))) ++bright;
    EXPECT_GT(bright, 200);
    EXPECT_LT(bright, int(size.x * size.y / 2));
}

TEST_F(RenderedFrame, ShowsEachCastleInItsColourWhereTheCameraSeesIt) {
    const Png png = render(1280, 720);
    ASSERT_TRUE(png.pixels);
    const Camera* camera = Camera::main(engine.scene());
    ASSERT_NE(camera, nullptr);
    // The keeps' front faces, a little below their centres (the camera looks down).
    const glm::vec3 blue = png.atScreen(glm::vec2(camera->worldToScreenPoint(test::Battlefield::kBlueKeep + glm::vec3(0, -0.5f, -2))));
    const glm::vec3 red = png.atScreen(glm::vec2(camera->worldToScreenPoint(test::Battlefield::kRedKeep + glm::vec3(0, -0.5f, -2))));
    EXPECT_GT(blue.b, blue.r + 0.2f) << blue.r << " " << blue.g << " " << blue.b;
    EXPECT_GT(red.r, red.b + 0.2f) << red.r << " " << red.g << " " << red.b;
}

// A health bar: a world-space board over the field, turned toward the camera.
TEST_F(RenderedFrame, DrawsWorldBoardsFacingTheCamera) {
    Object& holder = engine.scene().create("Unit");
    holder.transform().setPosition({0, 4, 0});
    holder.transform().setEulerAngles({0, 90, 0});  // edge-on to the camera unless turned to face it
    ui::Canvas& board = ui::worldCanvas(holder, "Health bar", {3.0f, 0.6f});
    ui::panel(board.object(), "Fill", ui::Placement::fill(), {1.0f, 0.85f, 0.1f, 1.0f});
    const Png png = render(1280, 720);
    ASSERT_TRUE(png.pixels);
    const Camera* camera = Camera::main(engine.scene());
    const glm::vec2 centre(camera->worldToScreenPoint({0, 4, 0}));
    for (glm::vec2 d : {glm::vec2(0), glm::vec2(-20, 0), glm::vec2(20, 0)}) {
        const glm::vec3 c = png.atScreen(centre + d);
        EXPECT_NEAR(c.r, 1.0f, 0.03f) << d.x;
        EXPECT_NEAR(c.g, 0.85f, 0.03f) << d.x;
        EXPECT_NEAR(c.b, 0.1f, 0.03f) << d.x;
    }
}

TEST_F(RenderedFrame, IsNotABlankFrame) {
    const Png png = render(640, 360);
    ASSERT_TRUE(png.pixels);
    std::set<int> colours;
    for (int y = 0; y < png.height; y += 4)
        for (int x = 0; x < png.width; x += 4) {
            const glm::ivec3 c(png.at(x, y) * 15.0f);
            colours.insert(c.r * 256 + c.g * 16 + c.b);
        }
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

Object& plainBox(Engine& e, glm::vec3 at, float size, Object* parent = nullptr) {
    Object& b = e.scene().create("Box", parent);
    b.transform().setPosition(at);
    b.transform().setLocalScale(glm::vec3(size));
    b.add<MeshRenderer>().shape = MeshRenderer::Shape::Box;
    return b;
}

// A box as a far unit's piece: its disc, a few pixels across, casts for it,
// so it is traced.
Object& tracedBox(Engine& e, glm::vec3 at, float size) {
    Object& unit = e.scene().create("Unit");
    unit.transform().setPosition(at);
    unit.add<BlobShadow>().radius = 0.1f;
    plainBox(e, at, size, &unit);
    return unit;
}

// The main camera at the origin looking along +Z, on black.
Camera& cameraOnBlack(Engine& e) {
    Camera& camera = e.scene().create("Camera").add<Camera>();
    camera.isMain = true;
    camera.background = {0, 0, 0, 1};
    return camera;
}

// The three boxes of the lighting scenes below: one near, one far, one as far and traced.
struct NearFarTraced {
    glm::vec3 near, far, traced;
    std::array<glm::vec3, 3> all() const { return {near, far, traced}; }
    const char* name(glm::vec3 at) const { return at == near ? "near" : at == far ? "far" : "traced"; }
    void add(Engine& e, glm::vec3 at, float size) const {
        if (at == traced) tracedBox(e, at, size);
        else plainBox(e, at, size);
    }
};

// Three white boxes on black: one near (lit at every pixel), one far (lit at
// its vertices: about 19 pixels across) and one as far, traced, each with a
// red point light just in front of it or not.
struct LitBoxes {
    static constexpr NearFarTraced kBoxes{{-2.0f, 0.0f, 8.0f}, {40.0f, 0.0f, 200.0f}, {-40.0f, 0.0f, 200.0f}};
    static void build(Engine& e, bool lights) {
        for (const glm::vec3& at : kBoxes.all()) {
            const float size = at == kBoxes.near ? 2.0f : 6.0f;
            kBoxes.add(e, at, size);
            if (!lights) continue;
            Object& l = e.scene().create("Light");
            l.transform().setPosition(at - glm::vec3(0, 0, size));
            Light& light = l.add<Light>();
            light.type = Light::Type::Point;
            light.colour = {1, 0, 0, 1};
            light.intensity = 2.0f;
            light.range = 3.0f * size;
        }
        cameraOnBlack(e);
    }
};

// The spot and point lights reach far and traced shapes as well as near ones,
// and a frame without any (whose programs leave the lights out) draws them all.
TEST_F(RenderedFrame, LightsReachNearAndFarShapes) {
    engine.scenes().add("boxes", [](Engine& e) { LitBoxes::build(e, false); });
    engine.scenes().add("lit boxes", [](Engine& e) { LitBoxes::build(e, true); });
    for (const bool lights : {false, true}) {
        ASSERT_TRUE(engine.loadSceneNow(lights ? "lit boxes" : "boxes"));
        const Png png = render(1280, 720);
        ASSERT_TRUE(png.pixels);
        const Camera* camera = Camera::main(engine.scene());
        ASSERT_NE(camera, nullptr);
        for (const glm::vec3 at : LitBoxes::kBoxes.all()) {
            const glm::vec3 c = png.atScreen(glm::vec2(camera->worldToScreenPoint(at)));
            SCOPED_TRACE(testing::Message() << LitBoxes::kBoxes.name(at) << " box, lights " << lights << ": " << c.r << " "
                                            << c.g << " " << c.b);
            EXPECT_GT(c.g, 0.2f) << "drawn in the sun";
            if (lights) EXPECT_GT(c.r, c.g + 0.2f);
            else EXPECT_NEAR(c.r, c.g, 0.05f);
        }
    }
}

// A near box (lit at every pixel), a far one (about 17 pixels: its shadow
// taken at its corners) and one as far, traced (its shadow taken at its
// centre), in a shadow-casting sun that comes over the camera, each with a
// roof between it and the sun or not. All lie where the sun's shadow map covers.
struct RoofedBoxes {
    static constexpr NearFarTraced kBoxes{{-2.0f, 0.0f, 8.0f}, {6.0f, 0.0f, 28.0f}, {1.0f, 0.0f, 28.0f}};
    static void build(Engine& e, bool roofs) {
        Object& sunObject = e.scene().create("Sun");
        sunObject.transform().setEulerAngles({50, 0, 0});
        Light& sun = sunObject.add<Light>();
        sun.castShadows = true;
        const glm::vec3 toSun = -sunObject.transform().forward();
        for (const glm::vec3& at : kBoxes.all()) {
            const float size = at == kBoxes.near ? 2.0f : 0.8f;
            kBoxes.add(e, at, size);
            if (!roofs) continue;
            Object& roof = e.scene().create("Roof");
            roof.transform().setPosition(at + toSun * (2.0f * size));
            roof.transform().setLocalScale({3.0f * size, 0.1f * size, 3.0f * size});
            roof.add<MeshRenderer>().shape = MeshRenderer::Shape::Box;
        }
        cameraOnBlack(e);
    }
};

// The sun's shadow falls on far and traced shapes as well as near ones.
TEST_F(RenderedFrame, TheSunsShadowFallsOnNearAndFarShapes) {
    engine.scenes().add("open boxes", [](Engine& e) { RoofedBoxes::build(e, false); });
    engine.scenes().add("roofed boxes", [](Engine& e) { RoofedBoxes::build(e, true); });
    std::array<glm::vec3, 3> open{};
    for (const bool roofs : {false, true}) {
        ASSERT_TRUE(engine.loadSceneNow(roofs ? "roofed boxes" : "open boxes"));
        const Png png = render(1280, 720);
        ASSERT_TRUE(png.pixels);
        const Camera* camera = Camera::main(engine.scene());
        ASSERT_NE(camera, nullptr);
        const auto boxes = RoofedBoxes::kBoxes.all();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const glm::vec3 at = boxes[i];
            const glm::vec3 c = png.atScreen(glm::vec2(camera->worldToScreenPoint(at)));
            SCOPED_TRACE(testing::Message() << RoofedBoxes::kBoxes.name(at) << " box, roofs " << roofs << ": " << c.r << " "
                                            << c.g << " " << c.b);
            EXPECT_GT(c.g, 0.1f) << "drawn";
            if (roofs) EXPECT_LT(c.g, open[i].g - 0.15f) << "in the roof's shadow";
            else open[i] = c;
        }
    }
}

// A red shape about 20 pixels across, turned, twice side by side: on the left
// on its own (its mesh drawn), on the right as a far unit's piece (traced).
// With walls, a blue wall facing the camera stands a little in front of each
// shape's middle, so only what comes nearer than the wall shows.
struct WalledShapes {
    static constexpr float kDistance = 18.0f, kApart = 1.5f, kWallAhead = 0.18f;
    static void build(Engine& e, MeshRenderer::Shape shape, glm::vec3 turn, bool walls) {
        for (const float side : {-1.0f, 1.0f}) {
            if (walls) {
                    Object& wall = plainBox(e, {side * kApart, 0, kDistance - kWallAhead}, 1.0f);
                wall.transform().setLocalScale({1.4f, 1.4f, 0.02f});
                wall.get<MeshRenderer>()->material().colour = {0.1f, 0.2f, 1.0f, 1.0f};
            }
            Object& holder = e.scene().create(side < 0 ? "Shape" : "Unit");
            holder.transform().setPosition({side * kApart, 0, kDistance});
            if (side > 0) holder.add<BlobShadow>().radius = 0.05f;
            Object& piece = e.scene().create("Piece", &holder);
            piece.transform().setLocalEulerAngles(turn);
            piece.transform().setLocalScale(glm::vec3(0.6f));
            MeshRenderer& m = piece.add<MeshRenderer>();
            m.shape = shape;
            m.material().colour = {1.0f, 0.1f, 0.1f, 1.0f};
        }
        cameraOnBlack(e);
    }
};

// The red pixels of one half of the frame: how many, where their middle is, their mean colour.
struct RedPixels {
    int count = 0;
    glm::vec2 middle{0.0f};
    glm::vec3 colour{0.0f};
};
RedPixels redPixels(const Png& png, bool rightHalf) {
    RedPixels red;
    for (int y = 0; y < png.height; ++y)
        for (int x = rightHalf ? png.width / 2 : 0; x < (rightHalf ? png.width : png.width / 2); ++x) {
            const glm::vec3 c = png.at(x, y);
            if (c.r < 0.2f || c.r < 2.0f * std::max(c.g, c.b)) continue;
            ++red.count;
            red.middle += glm::vec2(x, y);
            red.colour += c;
        }
    if (red.count > 0) {
        red.middle /= float(red.count);
        red.colour /= float(red.count);
    }
    return red;
}

// A traced shape covers the pixels its mesh covers, in the same light, and
// the wall hides as much of it as of the mesh: its depth is its surface's, not
// its card's (which stands in front of the wall).
TEST_F(RenderedFrame, TracedShapesCoverWhatTheirMeshesCover) {
    const std::pair<MeshRenderer::Shape, glm::vec3> shapes[] = {
        {MeshRenderer::Shape::Box, {0, 30, 20}},
        {MeshRenderer::Shape::Sphere, {0, 0, 0}},
        {MeshRenderer::Shape::Capsule, {0, 0, 35}},
        {MeshRenderer::Shape::Cylinder, {20, 0, 40}},
        {MeshRenderer::Shape::Cone, {-70, 0, 20}},
    };
    for (const auto& [shape, turn] : shapes) {
        std::array<RedPixels, 2> open{};  // the mesh's and the traced shape's without walls
        for (const bool walls : {false, true}) {
            const std::string scene = "shape " + std::to_string(int(shape)) + (walls ? " walled" : "");
            engine.scenes().add(scene, [shape, turn, walls](Engine& e) { WalledShapes::build(e, shape, turn, walls); });
            ASSERT_TRUE(engine.loadSceneNow(scene));
            const Png png = render(1280, 720);
            ASSERT_TRUE(png.pixels);
            const RedPixels mesh = redPixels(png, false), traced = redPixels(png, true);
            SCOPED_TRACE(testing::Message() << "shape " << int(shape) << (walls ? " walled" : "") << ": mesh "
                                            << mesh.count << " px, traced " << traced.count << " px");
            ASSERT_GT(mesh.count, 30) << "drawn";
            if (walls) {
                const float meshShown = float(mesh.count) / float(open[0].count);
                const float tracedShown = float(traced.count) / float(open[1].count);
                EXPECT_LT(tracedShown, 0.9f) << "the wall hides part of it";
                EXPECT_NEAR(tracedShown, meshShown, 0.12f);
                continue;
            }
            open = {mesh, traced};
            EXPECT_NEAR(float(traced.count), float(mesh.count), 0.1f * float(mesh.count));
            const Camera* camera = Camera::main(engine.scene());
            ASSERT_NE(camera, nullptr);
            const auto screenX = [camera](float x) { return camera->worldToScreenPoint({x, 0, WalledShapes::kDistance}).x; };
            EXPECT_NEAR(traced.middle.x - mesh.middle.x, screenX(WalledShapes::kApart) - screenX(-WalledShapes::kApart), 1.5f)
                << "as far apart as the two shapes";
            EXPECT_NEAR(traced.middle.y, mesh.middle.y, 1.5f);
            EXPECT_LT(glm::distance(traced.colour, mesh.colour), 0.08f)
                << "traced " << traced.colour.r << " " << traced.colour.g << " " << traced.colour.b << ", mesh "
                << mesh.colour.r << " " << mesh.colour.g << " " << mesh.colour.b;
        }
    }
}

// A white square turned on its face in front of a black background, seen
// straight on: every pixel is one or the other unless its edges are blended.
void buildEdgeScene(Engine& e) {
    Object& square = e.scene().create("Square");
    square.transform().setEulerAngles({0, 0, 30});
    square.transform().setLocalScale(glm::vec3(4.0f));
    square.add<MeshRenderer>().shape = MeshRenderer::Shape::Box;
    Object& eye = e.scene().create("Camera");
    eye.transform().setPosition({0, 0, -10});
    Camera& camera = eye.add<Camera>();
    camera.isMain = true;
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    camera.background = {0, 0, 0, 1};
}

// Pixels neither the background nor the square's own colour (taken at its centre).
int blendedPixels(const Png& png) {
    const glm::vec3 face = png.at(png.width / 2, png.height / 2);
    int blended = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const glm::vec3 c = png.at(x, y);
            if (glm::length(c) > 0.05f && glm::distance(c, face) > 0.05f) ++blended;
        }
    return blended;
}

// A view toward the horizon with the sun low ahead, 20 degrees up, and a sky
// of the given cloud cover.
struct SkyView {
    static constexpr glm::vec3 kEye{0.0f, 3.0f, -30.0f};
    // The window's size is set here too, so the camera projects as the render's does.
    static Sky& setUp(Engine& engine, float cloudCover, glm::ivec2 window) {
        engine.screen().width = window.x;
        engine.screen().height = window.y;
        Scene& scene = engine.scene();
        Object* sun = scene.find("Sun");
        sun->transform().setEulerAngles({20.0f, 180.0f, 0.0f});
        Camera* camera = Camera::main(scene);
        camera->fieldOfView = 70.0f;
        camera->transform().setPosition(kEye);
        camera->transform().lookAt(kEye + glm::vec3(0.0f, 0.2f, 1.0f));
        Sky& sky = scene.create("Sky").add<Sky>();
        sky.cloudCover = cloudCover;
        return sky;
    }
    // Where a direction from the eye meets the screen, bottom-left origin.
    static glm::vec2 toward(Engine& engine, glm::vec3 direction) {
        return glm::vec2(Camera::main(engine.scene())->worldToScreenPoint(kEye + glm::normalize(direction) * 500.0f));
    }
};

// Clear, the sky runs from a pale horizon to a deeper blue above, with the
// sun's disc white where the light comes from; the camera's background is
// nowhere to be seen.
TEST_F(RenderedFrame, TheSkyShadesFromHorizonToZenithWithTheSunInIt) {
    const Sky& sky = SkyView::setUp(engine, 0.0f, {640, 360});
    const Png png = render(640, 360);
    ASSERT_TRUE(png.pixels);
    const glm::vec3 sun = png.atScreen(SkyView::toward(engine, {0.0f, std::tan(glm::radians(20.0f)), 1.0f}));
    EXPECT_TRUE(glm::all(glm::greaterThan(sun, glm::vec3(0.95f)))) << sun.r << " " << sun.g << " " << sun.b;
    // Left of the sun, away from its glow: low and high above the horizon.
    const glm::vec3 low = png.atScreen(SkyView::toward(engine, {-1.0f, 0.03f, 1.0f}));
    const glm::vec3 high = png.atScreen(SkyView::toward(engine, {-1.0f, 0.5f, 1.0f}));
    EXPECT_GT(low.r + low.g + low.b, high.r + high.g + high.b + 0.2f) << "the horizon is paler";
    EXPECT_GT(high.b - high.r, low.b - low.r + 0.1f) << "higher up is bluer";
    for (const glm::vec3& c : {low, high})
        EXPECT_GT(glm::distance(c, glm::vec3(Camera::main(engine.scene())->background)), 0.05f);
    EXPECT_NEAR(low.b, sky.horizon.b, 0.1f);
}

// Clouds cover part of the sky, and they drift with the game's clock.
TEST_F(RenderedFrame, CloudsCoverPartOfTheSkyAndDriftWithTheClock) {
    auto upperHalfChanged = [](const Png& a, const Png& b) {
        int changed = 0;
        for (int y = 0; y < a.height / 2; ++y)
            for (int x = 0; x < a.width; ++x) changed += glm::distance(a.at(x, y), b.at(x, y)) > 0.08f ? 1 : 0;
        return float(changed) / float(a.width * a.height / 2);
    };
    Sky& sky = SkyView::setUp(engine, 0.0f, {640, 360});
    const Png clear = render(640, 360);
    sky.cloudCover = 0.6f;
    sky.wind = {120.0f, 0.0f};  // two cloud widths a second
    const Png cloudy = render(640, 360);
    const Png later = render(640, 360, 30);
    ASSERT_TRUE(clear.pixels && cloudy.pixels && later.pixels);
    EXPECT_GT(upperHalfChanged(clear, cloudy), 0.08f);
    EXPECT_LT(upperHalfChanged(clear, cloudy), 0.9f);
    EXPECT_GT(upperHalfChanged(cloudy, later), 0.03f);
}

// A bomb's blast on the field between the castles, seen by the field's
// camera: first a flash over it, then a ring running out over the ground
// and debris in the air, each where no pixel was that colour without it.
TEST_F(RenderedFrame, TheBlastFlashesThenARingRunsOutAndDebrisFlies) {
    constexpr glm::vec3 kBlast{0.0f, 0.0f, 3.0f};
    constexpr float kDuration = 2.0f, kSize = 2.0f;
    const Png before = render(640, 360, 24);
    Object& fx = engine.scene().create("Blast");
    fx.transform().setPosition(kBlast);
    ParticleEffect& effect = fx.add<ParticleEffect>();
    effect.kind = "explosion";
    effect.duration = kDuration;
    effect.size = kSize;
    const Png flash = render(640, 360, 3);       // u = 0.03
    const Png spreading = render(640, 360, 24);  // u = 0.2
    ASSERT_TRUE(before.pixels && flash.pixels && spreading.pixels);
    engine.screen().width = 640;
    engine.screen().height = 360;
    const Camera& camera = *Camera::main(engine.scene());
    const auto screen = [&](glm::vec3 world) { return glm::vec2(camera.worldToScreenPoint(world)); };
    const glm::vec2 flashAt = screen(kBlast + glm::vec3(0.0f, 1.2f * kSize, 0.0f));
    const glm::vec3 lit = flash.atScreen(flashAt), unlit = before.atScreen(flashAt);
    EXPECT_GT(lit.r + lit.g + lit.b, 2.6f) << lit.r << " " << lit.g << " " << lit.b;
    EXPECT_GT(lit.b, unlit.b + 0.3f) << "a warm white over the green field";
    // The ring at u = 0.2 lies about 3 sizes out: on its left, right and near sides.
    for (const glm::vec3 side : {glm::vec3(-3.0f, 0.2f, 0.0f), glm::vec3(3.0f, 0.2f, 0.0f), glm::vec3(0.0f, 0.2f, -3.0f)}) {
        const glm::vec2 at = screen(kBlast + side * kSize);
        EXPECT_GT(glm::distance(spreading.atScreen(at), before.atScreen(at)), 0.1f) << side.x << "," << side.z;
    }
    // Debris: dark specks above the blast where the sunlit field was before.
    int dark = 0;
    const glm::vec2 centre = screen(kBlast + glm::vec3(0.0f, 2.0f * kSize, 0.0f));
    for (int dy = -60; dy <= 60; ++dy)
        for (int dx = -80; dx <= 80; ++dx) {
            const glm::vec2 at = centre + glm::vec2(dx, dy);
            const glm::vec3 now = spreading.atScreen(at), then = before.atScreen(at);
            dark += now.r + now.g + now.b < 0.6f && then.r + then.g + then.b > 0.9f ? 1 : 0;
        }
    EXPECT_GT(dark, 8);
}

// How many pixels of a square about `centre` differ between two frames by more than `by`.
int changedAround(const Png& a, const Png& b, glm::vec2 centre, int half, float by = 0.12f) {
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const glm::vec2 at = centre + glm::vec2(dx, dy);
            n += glm::distance(a.atScreen(at), b.atScreen(at)) > by ? 1 : 0;
        }
    return n;
}

// A unit put down on the field: sparks rise round it and dust is kicked up
// on the ground about its feet, which the lower quality levels leave out
// (their frame has the sparks alone).
TEST_F(RenderedFrame, ADeploymentKicksUpDustRoundItsFeetAtFullQuality) {
    constexpr glm::vec3 kAt{0.0f, 0.0f, 3.0f};
    constexpr float kSize = 2.0f;
    const Png before = render(640, 360, 18);
    Object& fx = engine.scene().create("Deployment");
    fx.transform().setPosition(kAt);
    ParticleEffect& effect = fx.add<ParticleEffect>();
    effect.kind = "deploy";
    effect.size = kSize;
    const Png full = render(640, 360, 18);  // u = 0.3
    auto lowest = std::make_shared<QualitySettings>();
    lowest->setLevel(0);
    engine.provide(lowest);
    const Png reduced = render(640, 360, 18);
    ASSERT_TRUE(before.pixels && full.pixels && reduced.pixels);
    engine.screen().width = 640;
    engine.screen().height = 360;
    const Camera& camera = *Camera::main(engine.scene());
    const glm::vec2 feet = glm::vec2(camera.worldToScreenPoint(kAt));
    const glm::vec2 sparks = glm::vec2(camera.worldToScreenPoint(kAt + glm::vec3(0.0f, 0.6f * kSize, 0.0f)));
    EXPECT_GT(changedAround(before, reduced, sparks, 12, 0.06f), 15) << "the sparks";
    EXPECT_GT(changedAround(reduced, full, feet, 16, 0.06f), 60) << "the dust";
    int dustAbove = 0;  // dust stays low: none of it high above the sparks
    for (int dy = 30; dy < 60; ++dy)
        for (int dx = -16; dx <= 16; ++dx)
            dustAbove += glm::distance(reduced.atScreen(feet + glm::vec2(dx, dy)), full.atScreen(feet + glm::vec2(dx, dy))) > 0.06f;
    EXPECT_LT(dustAbove, 5);
}

// A unit in the middle of an attack throws bright sparks from the point its
// blow lands, and only while it strikes: the same unit standing throws none.
TEST_F(RenderedFrame, AnAttackThrowsSparksWhereItsBlowLands) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", 1.0f);
    controller->addState("Attack", 1.0f);
    controller->addTransition("Idle", "Attack").whenTrue("Attacking");
    Object& fighter = test::Battlefield::unit(engine, {0.0f, 0.0f, 3.0f}, test::Battlefield::kBlue);
    Animator& animator = fighter.add<Animator>();
    animator.controller = controller;
    Object& struck = engine.scene().create("Hit sparks", &fighter);
    struck.transform().setLocalPosition({0.0f, 1.0f, 0.8f});
    ParticleEffect& sparks = struck.add<ParticleEffect>();
    sparks.kind = "sparks";
    sparks.withAttacks = true;
    sparks.size = 1.5f;
    const Png standing = render(640, 360, 36);
    animator.setBool("Attacking", true);
    const Png striking = render(640, 360, 36);  // 0.6 of the way through its swing: the blow has landed
    ASSERT_TRUE(standing.pixels && striking.pixels);
    engine.screen().width = 640;
    engine.screen().height = 360;
    const Camera& camera = *Camera::main(engine.scene());
    const glm::vec2 at = glm::vec2(camera.worldToScreenPoint(struck.transform().position()));
    int bright = 0;
    for (int dy = -30; dy <= 30; ++dy)
        for (int dx = -30; dx <= 30; ++dx) {
            const glm::vec3 now = striking.atScreen(at + glm::vec2(dx, dy)), then = standing.atScreen(at + glm::vec2(dx, dy));
            bright += now.r > 0.85f && now.g > 0.6f && now.r + now.g > then.r + then.g + 0.3f ? 1 : 0;
        }
    EXPECT_GT(bright, 15);
}

// A shaking camera draws the field a little off where it stands: a castle's
// edge moves; the transform (and so the camera's own controls) is untouched.
TEST_F(RenderedFrame, AShakeNudgesTheViewNotTheCamera) {
    const Png still = render(640, 360);
    Camera& camera = *Camera::main(engine.scene());
    const glm::vec3 stands = camera.transform().position();
    camera.shake = {0.4f, 0.2f, 0.0f};
    const Png shaken = render(640, 360);
    ASSERT_TRUE(still.pixels && shaken.pixels);
    EXPECT_EQ(camera.transform().position(), stands);
    engine.screen().width = 640;
    engine.screen().height = 360;
    camera.shake = glm::vec3(0.0f);
    const glm::vec2 keep = glm::vec2(camera.worldToScreenPoint(test::Battlefield::kBlueKeep));
    EXPECT_GT(changedAround(still, shaken, keep, 40), 100);
}

struct SampleChange {
    int first, last;  // anti-aliasing of the first frames, and of the last one (the screenshot)
    bool blended;
};

class AntiAliasedFrame : public RenderedFrame, public testing::WithParamInterface<SampleChange> {};

// The quality setting decides the edges, and a change between frames shows in the next one.
TEST_P(AntiAliasedFrame, BlendsEdgesOnlyWithSamples) {
    const SampleChange c = GetParam();
    engine.scenes().add("edge", buildEdgeScene);
    ASSERT_TRUE(engine.loadSceneNow("edge"));
    auto quality = std::make_shared<QualitySettings>();
    quality->antiAliasing = c.first;
    engine.provide(quality);
    constexpr int kFrames = 3;
    int frame = 0;
    beforeFrame = [&](double) {
        if (++frame == kFrames) quality->antiAliasing = c.last;
    };
    const Png png = render(320, 180, kFrames);
    ASSERT_TRUE(png.pixels);
    EXPECT_GT(glm::length(png.at(png.width / 2, png.height / 2)), 0.5f) << "the square is drawn";
    const int blended = blendedPixels(png);
    // The square's edges cross about 290 pixels; with 4 samples over half of them come out mixed.
    if (c.blended)
        EXPECT_GT(blended, 100) << "of " << png.width * png.height;
    else
        EXPECT_EQ(blended, 0) << "of " << png.width * png.height;
}

INSTANTIATE_TEST_SUITE_P(Samples, AntiAliasedFrame,
                         testing::Values(SampleChange{0, 0, false}, SampleChange{4, 4, true},
                                         SampleChange{4, 0, false}, SampleChange{0, 4, true},
                                         SampleChange{2, 2, true}, SampleChange{8, 8, true}),
                         [](const testing::TestParamInfo<SampleChange>& i) {
                             return "From" + std::to_string(i.param.first) + "To" + std::to_string(i.param.last);
                         });

}  // namespace
}  // namespace kf
