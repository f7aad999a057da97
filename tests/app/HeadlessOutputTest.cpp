// A headless run's standard output is its results alone, so that it can be piped
// into a JSON reader; the logs of the game, the room service client and an
// embedded room server go to standard error.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct GameRun {
    // Stays -1 if the game could not be started, which fails the tests' check for 0.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program that starts the game (the game itself, or the script that builds and starts it).
GameRun runProgram(const std::string& program, const std::string& arguments, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto errFile = dir / "stderr.txt";
    const std::string command = program + " " + arguments + " --store " + (dir / "store").string() + " 2>" + errFile.string();
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe)) run.out += buffer.data();
    run.exitCode = pclose(pipe);
    std::ostringstream err;
    err << std::ifstream(errFile).rdbuf();
    run.err = err.str();
    return run;
}

GameRun runGame(const std::string& arguments, const std::filesystem::path& dir) {
    return runProgram(KEEPFALL_GAME_PATH, arguments, dir);
}

// Each line of a run's standard output, each of which must be JSON.
std::vector<nlohmann::json> jsonLines(const GameRun& run, const std::string& arguments) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << arguments << ": " << line;
        out.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return out;
}

struct Case {
    const char* arguments;
    const char* logged;  // a log line the run writes, found on standard error
};

TEST(HeadlessOutput, StandardOutputHoldsOnlyJsonLinesAndTheLogGoesToStandardError) {
    const Case cases[] = {
        {"--headless --frames 30", "store: "},
        {"--headless --autoplay --level 1 --seed 3 --seconds 5", "settings: "},
        {"--headless --duel-local --seed 3 --seconds 5", "[room-server]"},
        {"--headless --duel-local --seed 3 --seconds 5", "[net]"},
        {"--headless --tour", "store: "},
    };
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-headless-output-" + std::to_string(getpid()));
    int n = 0;
    for (const Case& c : cases) {
        const GameRun run = runGame(c.arguments, root / std::to_string(n++));
        ASSERT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.logged), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_FALSE(jsonLines(run, c.arguments).empty()) << c.arguments;
    }
    std::filesystem::remove_all(root);
}

TEST(HeadlessOutput, AutoplayPlaysTheBattleWithoutBeingToldItsScene) {
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-autoplay-" + std::to_string(getpid()));
    const GameRun run = runGame("--headless --autoplay --level 1 --seed 3 --seconds 20", root);
    // Removed before the checks, so a failed one leaves no files behind; the output is already in
    // run.
    std::filesystem::remove_all(root);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The false turns off exceptions, so bad output gives a discarded value and the next check can
    // print it. The whole output must be one JSON document.
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["level"], 1);
    EXPECT_GE(report["battleTime"].get<double>(), 20.0) << report;
    // Either side may have no units at that moment, so only the sum is checked.
    EXPECT_GT(report["playerUnits"].get<int>() + report["enemyUnits"].get<int>(), 0) << report;
}

TEST(HeadlessOutput, AutoplayWithoutALevelPlaysAndReportsTheStoredLevelOrTheFirst) {
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-autoplay-level-" + std::to_string(getpid()));
    const auto levelOf = [&root](const std::string& arguments) {
        const GameRun run = runGame(arguments, root);
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        return report.is_discarded() ? nlohmann::json() : report["level"];
    };
    EXPECT_EQ(levelOf("--headless --autoplay --seed 3 --seconds 2"), 1);
    levelOf("--headless --frames 0 --level 4");  // a player's store that holds level 4
    EXPECT_EQ(levelOf("--headless --autoplay --seed 3 --seconds 2"), 4);
    std::filesystem::remove_all(root);
}

// The play script builds the game first: the build's lines go to standard error, so that
// `scripts/play --headless ...` can be piped as the game can.
TEST(HeadlessOutput, ThePlayScriptKeepsStandardOutputTheGames) {
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-play-script-" + std::to_string(getpid()));
    const std::string arguments = "--headless --frames 3";
    const GameRun run = runProgram("KEEPFALL_BUILD_DIR=" KEEPFALL_BUILD_DIR " " KEEPFALL_PLAY_SCRIPT, arguments, root);
    std::filesystem::remove_all(root);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<nlohmann::json> lines = jsonLines(run, arguments);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0]["frames"], 3);
}

// A run in a window on a machine with no display stops at once and says what to do instead.
TEST(Windowless, AWindowWithNoDisplayStopsWithAnErrorThatPointsAtHeadless) {
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-no-display-" + std::to_string(getpid()));
    const GameRun run = runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " KEEPFALL_GAME_PATH,
                                   "--frames 30", root);
    std::filesystem::remove_all(root);
    EXPECT_NE(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// No sound device: one line says the sound is off, and ALSA's own lines stay off standard error.
TEST(Windowless, NoSoundDeviceIsOneLine) {
#ifndef KEEPFALL_HAS_DESKTOP
    GTEST_SKIP() << "this build has no window, so no sound";
#endif
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-quiet-" + std::to_string(getpid()));
    // A windowed run under AddressSanitizer ends with the GL driver's own allocations, in a library
    // unloaded by then, reported as leaks: this case is about standard error, so that check is left out.
    const GameRun run = runProgram("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CARD=keepfall-no-such-card "
                                   "ASAN_OPTIONS=detect_leaks=0 " KEEPFALL_GAME_PATH,
                                   "--frames 2 --screenshot " + (root / "shot.png").string(), root);
    std::filesystem::remove_all(root);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    std::istringstream lines(run.err);
    int soundLines = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("sound") != std::string::npos) ++soundLines;
    EXPECT_EQ(soundLines, 1) << run.err;
    EXPECT_NE(run.err.find("sound is off"), std::string::npos) << run.err;
}

// A headless run lays its interface out for the window it is told of, and
// the console reports each element's rectangle there: a screen element and
// a menu's flat button, in landscape and in portrait.
TEST(HeadlessOutput, TheConsoleReportsWhereElementsShowAtTheWindowSizeGiven) {
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    const auto script = root / "get.txt";
    std::ofstream(script) << "frames 3\nget Start\nload menu\nget MenuButton_01\n";
    struct Window {
        const char* size;
        float width, height;
    };
    std::vector<nlohmann::json> startRects;
    for (const Window w : {Window{"1280x720", 1280, 720}, Window{"720x1280", 720, 1280}}) {
        const GameRun run = runGame(std::string("--scene scene1 --window ") + w.size + " --script " + script.string(), root / w.size);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::istringstream lines(run.out);
        int rects = 0;
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
            if (!answer.contains("screenRect")) continue;
            const auto r = answer["screenRect"].get<std::vector<float>>();
            ASSERT_EQ(r.size(), 4u) << line;
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= w.width && r[1] + r[3] <= w.height)
                << w.size << ": " << line;
            if (answer["name"] == "Start") startRects.push_back(answer["screenRect"]);
            ++rects;
        }
        EXPECT_EQ(rects, 2) << w.size << "\n" << run.out;
    }
    std::filesystem::remove_all(root);
    ASSERT_EQ(startRects.size(), 2u);
    EXPECT_NE(startRects[0], startRects[1]) << "the start button is placed for each window";
}

}  // namespace
