// Every unit type reads apart from the others at the battle camera's own
// distance: each is drawn alone against a plain sky, in one row across the
// view at the point the camera looks at, and the shapes their pixels make
// (their silhouettes, aligned at the feet) are compared pair by pair.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "content/battle/BattleTuning.h"
#include "content/battle/UnitParts.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/render/Light.h"
#include "platform/render/MeshModel.h"

namespace keepfall {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kSpacing = 9.5f;  // world units between neighbours in the row (about 80 pixels)
const glm::vec4 kSky{0.55f, 0.7f, 0.9f, 1.0f};
const glm::vec4 kSide{0.2f, 0.45f, 1.0f, 1.0f};
// The window about a unit's feet that its silhouette is read in, in pixels.
constexpr int kHalfWidth = 38, kAbove = 48, kBelow = 12;

struct Silhouette {
    std::string name;
    std::vector<bool> covered;  // (2 kHalfWidth + 1) x (kAbove + kBelow + 1), row by row
    int area() const { return int(std::count(covered.begin(), covered.end(), true)); }
};

class UnitSilhouettes : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        engine.setWorkerThreads(1);  // the render's child gets only the forking thread
        const tuning::Battle& b = tuning::battle();
        types = b.playerUnits;
        types.push_back(b.playerSkeleton);
        engine.scenes().add("row", [this](kf::Engine& e) { build(e); });
        ASSERT_TRUE(engine.loadSceneNow("row"));
        path = std::filesystem::temp_directory_path() / ("keepfall-silhouettes-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override { std::filesystem::remove(path); }

    glm::vec3 feetOf(std::size_t i) const {
        const float across = (float(i) - float(types.size() - 1) * 0.5f) * kSpacing;
        return tuning::battle().cameraLookAt + glm::vec3(across, 0.0f, 0.0f);
    }

    void build(kf::Engine& e) {
        const tuning::Battle& b = tuning::battle();
        kf::Object& eye = e.scene().create("Main Camera");
        eye.transform().setPosition(b.cameraPosition);
        eye.transform().lookAt(b.cameraLookAt);
        auto& camera = eye.add<kf::Camera>();
        camera.isMain = true;
        camera.fieldOfView = b.cameraFieldOfView;
        camera.background = kSky;
        kf::Object& sun = e.scene().create("Sun");
        sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
        sun.add<kf::Light>();
        for (std::size_t i = 0; i < types.size(); ++i) {
            kf::Object& unit = e.scene().create(types[i].name);
            unit.transform().setPosition(feetOf(i));
            // Facing the enemy's castle, as a unit on its way does.
            unit.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            const UnitParts parts(types[i]);
            parts.addSideMark(parts.addLook(unit), kSide);
        }
    }

    // Renders the row in a child process (the GL driver's leftovers stay there) and reads it.
    std::vector<Silhouette> silhouettes() {
        kf::DesktopOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.screenshotPath = path.string();
        o.frames = 3;
        const pid_t child = fork();
        if (child == 0) _exit(kf::runDesktop(engine, o));
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "render exited with " << status;
        int w = 0, h = 0, channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> png(stbi_load(path.string().c_str(), &w, &h, &channels, 3), stbi_image_free);
        if (!png) {
            ADD_FAILURE() << "no picture";
            return {};
        }
        engine.screen().width = kWidth;
        engine.screen().height = kHeight;
        const kf::Camera& camera = *kf::Camera::main(engine.scene());
        std::vector<Silhouette> out;
        for (std::size_t i = 0; i < types.size(); ++i) {
            const glm::vec3 feet = camera.worldToScreenPoint(feetOf(i));
            const int fx = int(feet.x), fy = kHeight - 1 - int(feet.y);  // the picture's rows run down
            Silhouette s{types[i].name, {}};
            for (int y = fy - kAbove; y <= fy + kBelow; ++y)
                for (int x = fx - kHalfWidth; x <= fx + kHalfWidth; ++x) {
                    const unsigned char* p = png.get() + (std::size_t(y) * w + x) * 3;
                    const glm::vec3 c = glm::vec3(p[0], p[1], p[2]) / 255.0f;
                    s.covered.push_back(glm::distance(c, glm::vec3(kSky)) > 0.12f);
                }
            out.push_back(std::move(s));
        }
        return out;
    }

    kf::Engine engine;
    std::vector<tuning::UnitValues> types;
    std::filesystem::path path;
};

// Pixels one shape covers and the other does not, over the smaller's area.
float apart(const Silhouette& a, const Silhouette& b) {
    int differ = 0;
    for (std::size_t k = 0; k < a.covered.size(); ++k) differ += a.covered[k] != b.covered[k] ? 1 : 0;
    return float(differ) / float(std::max(1, std::min(a.area(), b.area())));
}

TEST_F(UnitSilhouettes, EveryUnitTypeReadsApartFromEveryOtherAtTheBattleDistance) {
    const std::vector<Silhouette> shapes = silhouettes();
    ASSERT_EQ(shapes.size(), types.size());
    for (const Silhouette& s : shapes) EXPECT_GT(s.area(), 60) << s.name << " is seen at all";
    // A fifth of the smaller shape at the least: a feature of tens of pixels
    // (a hat's brim, a raised spear, a mortar) where the other has none.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_GE(apart(shapes[i], shapes[j]), 0.2f) << shapes[i].name << " and " << shapes[j].name;
}

}  // namespace
}  // namespace keepfall
