// A headless run's standard output is its results alone, so that it can be piped
// into a JSON reader; the logs of the game, the room service client and an
// embedded room server go to standard error.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

GameRun runGame(const std::string& arguments, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto errFile = dir / "stderr.txt";
    const std::string command = std::string(KEEPFALL_GAME_PATH) + " " + arguments + " --store " + (dir / "store").string() +
                                " 2>" + errFile.string();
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
    };
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-headless-output-" + std::to_string(getpid()));
    int n = 0;
    for (const Case& c : cases) {
        const GameRun run = runGame(c.arguments, root / std::to_string(n++));
        ASSERT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.logged), std::string::npos) << c.arguments << "\n" << run.err;
        std::istringstream lines(run.out);
        int jsonLines = 0;
        for (std::string line; std::getline(lines, line); ++jsonLines)
            EXPECT_TRUE(nlohmann::json::accept(line)) << c.arguments << ": " << line;
        EXPECT_GT(jsonLines, 0) << c.arguments;
    }
    std::filesystem::remove_all(root);
}

TEST(HeadlessOutput, AutoplayPlaysTheBattleWithoutBeingToldItsScene) {
    const auto root = std::filesystem::temp_directory_path() / ("keepfall-autoplay-" + std::to_string(getpid()));
    const GameRun run = runGame("--headless --autoplay --level 1 --seed 3 --seconds 20", root);
    std::filesystem::remove_all(root);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["level"], 1);
    EXPECT_GE(report["battleTime"].get<double>(), 20.0) << report;
    EXPECT_GT(report["playerUnits"].get<int>() + report["enemyUnits"].get<int>(), 0) << report;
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
