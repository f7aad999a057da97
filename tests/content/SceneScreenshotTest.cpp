// The game renders its real scenes: the battle behind its start panel, with
// both castles in their sides' colours, and level select with level 1 open.
// Each picture comes from the keepfall executable itself (--screenshot), run
// on SDL's offscreen driver, so no display is needed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <stb_image.h>

extern char** environ;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixels with the origin at the top left, as the PNG stores them.
    glm::ivec3 at(int x, int y) const {
        const unsigned char* p = &rgb[std::size_t((y * width + x) * 3)];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of a rectangle satisfy a test.
    template <typename Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

class SceneScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("keepfall-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the game for a few frames in a scene and reads the last frame back.
    Picture shoot(const std::string& scene, const std::string& window = "1280x720") {
        const std::string png = (dir / (scene + "-" + window + ".png")).string();
        const std::string store = (dir / "store").string();
        std::vector<std::string> args = {KEEPFALL_EXE, "--store", store, "--scene", scene,
                                         "--screenshot", png, "--frames", "10", "--window", window};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The software GL driver keeps allocations to the end of the process; they are not the game's leaks.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, KEEPFALL_EXE, nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "keepfall exited with " << status;
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
        if (!data) return p;
        p.rgb.assign(data, data + std::size_t(p.width * p.height * 3));
        stbi_image_free(data);
        return p;
    }

    std::filesystem::path dir;
};

TEST_F(SceneScreenshotTest, TheBattleWaitsBehindItsStartPanelWithBothCastlesInTheirColours) {
    const Picture p = shoot("scene1");
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The start panel: a dark slate board over the middle of the field.
    const int board = p.count(300, 520, 980, 680, [](glm::ivec3 c) { return c.r < 60 && c.g < 60 && c.b < 70 && c.b >= c.r; });
    EXPECT_GT(board, 680 * 160 * 8 / 10);
    // Left of the board the player's castle shows blue, right of it the enemy's red
    // (above the level's national flag and below the settings button).
    const auto blue = [](glm::ivec3 c) { return c.b > c.r + 25; };
    const auto red = [](glm::ivec3 c) { return c.r > c.b + 25 && c.r > c.g + 25; };
    EXPECT_GT(p.count(80, 140, 200, 340, blue), 200);
    EXPECT_LT(p.count(80, 140, 200, 340, red), 50);
    EXPECT_GT(p.count(1085, 140, 1140, 340, red), 200);
    EXPECT_LT(p.count(1085, 140, 1140, 340, blue), 50);
}

TEST_F(SceneScreenshotTest, LevelSelectShowsLevelOneOpenAndTheOthersUnderTheirCovers) {
    const Picture p = shoot("levelselect");
    ASSERT_EQ(p.width, 1280);
    // Level 1's button is bright gold; level 2's, beside it, is a grey stone cover.
    const glm::ivec3 one = p.at(240, 215);
    EXPECT_GT(one.r, 180);
    EXPECT_GT(one.g, 160);
    EXPECT_LT(one.b, 140);
    const int grey = p.count(395, 170, 420, 230, [](glm::ivec3 c) {
        return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 50 && c.r < 160;
    });
    EXPECT_GT(grey, 25 * 60 / 2);
    // Not a blank frame: the picture holds many colours.
    EXPECT_GT(p.count(0, 0, 1280, 720, [](glm::ivec3 c) { return c.g > c.r + 20; }), 100000) << "the grass around the board";
}

// At every window size and shape the battle keeps both castles in view beside
// its start card, and level select keeps its level buttons on screen.
TEST_F(SceneScreenshotTest, EveryWindowSizeShowsTheBattleAndLevelSelectWhole) {
    const auto blue = [](glm::ivec3 c) { return c.b > c.r + 25; };
    const auto red = [](glm::ivec3 c) { return c.r > c.b + 25 && c.r > c.g + 25; };
    const auto dark = [](glm::ivec3 c) { return c.r < 60 && c.g < 60 && c.b < 70; };
    const auto gold = [](glm::ivec3 c) { return c.r > 180 && c.g > 130 && c.b < 120 && c.r > c.b + 80; };
    for (const auto& [w, h] : {std::pair{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}}) {
        const std::string window = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(window);
        const Picture battle = shoot("scene1", window);
        ASSERT_EQ(battle.width, w);
        ASSERT_EQ(battle.height, h);
        // The start card (dark, under its title and buttons) fills the middle; the castles show in
        // the outer fifths of the picture's width.
        EXPECT_GT(battle.count(w * 2 / 5, h * 2 / 5, w * 3 / 5, h * 3 / 5, dark), (w / 5) * (h / 5) / 2);
        EXPECT_GT(battle.count(0, 0, w / 5, h, blue), 100);
        EXPECT_GT(battle.count(w * 4 / 5, 0, w, h, red), 100);
        const Picture levels = shoot("levelselect", window);
        ASSERT_EQ(levels.width, w);
        // Level 1's button is open and gold: the board's first row is in the picture.
        EXPECT_GT(levels.count(0, 0, w, h, gold), w * h / 400);
    }
}

// Behind every menu the battlefield: grass and trees over much of the
// picture, through the menu's glass board (and the duel menu's name screen,
// which a new player meets first), and the blue castle's roofs on the left.
// The menus of old were dark boards with a few flat tiles, level select a
// wooden table on a plain lawn.
TEST_F(SceneScreenshotTest, EveryMenuShowsTheBattlefieldBehindIt) {
    const auto green = [](glm::ivec3 c) { return c.g > c.r + 12 && c.g > c.b + 4; };
    const auto blue = [](glm::ivec3 c) { return c.b > c.r + 40 && c.b > c.g + 20; };
    for (const char* scene : {"splash", "menu", "modeselect", "quit", "Start Menu", "levelselect"}) {
        SCOPED_TRACE(scene);
        const Picture p = shoot(scene);
        ASSERT_EQ(p.width, 1280);
        EXPECT_GT(p.count(0, 0, 1280, 720, green), 1280 * 720 / 4);
        EXPECT_GT(p.count(0, 0, 640, 720, blue), 100);
    }
}

}  // namespace
