// The command line: values are read whole and in range, or the run stops with a message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RunOptions.h"
#include "tests/platform/store/TempDir.h"

namespace keepfall {
namespace {

// What one call of the parser leaves behind. An empty exit means the run goes on with the options;
// a value is the code to stop with.
struct Parsed {
    std::optional<int> exit;
    RunOptions options;
    std::string errors;
    std::string out;
};

// Takes the arguments by value because argv needs pointers to writable characters, which point
// into these strings and hold until the function returns. Both output streams are captured around
// the call, so that messages and help text can be checked.
Parsed parse(std::vector<std::string> args) {
    // The program name takes the first place, as in a real argv. It goes in before the pointers
    // are taken, since an insertion may move the strings.
    args.insert(args.begin(), "keepfall");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    p.exit = parseRunOptions(int(argv.size()), argv.data(), p.options);
    p.out = ::testing::internal::GetCapturedStdout();
    p.errors = ::testing::internal::GetCapturedStderr();
    return p;
}

TEST(RunOptions, RefusesNonFiniteOutOfRangeAndTrailingJunkWithAMessage) {
    kf::test::TempDir dir;
    // Several rows sit just past a limit: 1000001 frames, level 76, port 65536, and
    // 18446744073709551616, which is one more than 64 bits hold. Others hold options that do not
    // go together or lack a partner, such as --bot without --duel, or a screenshot from a run that
    // has no window.
    const std::vector<std::vector<std::string>> refused = {
        {"--frames", "-1"},         {"--frames", "1e3"},        {"--frames", "18446744073709551616"},
        {"--frames", "1000001"},    {"--frames", "12junk"},     {"--seconds", "nan"},
        {"--seconds", "inf"},       {"--seconds", "1e30"},      {"--seconds", "0"},
        {"--seconds", "-5"},        {"--seconds", "10s"},       {"--seed", "-1"},
        {"--seed", "7x"},           {"--window", "640x480junk"}, {"--window", "100x100"},
        {"--window", "x480"},       {"--window", "99999x480"},  {"--levels", "1-3x"},
        {"--levels", "3-1"},        {"--levels", "0-5"},        {"--levels", "1-76"},
        {"--level", "3x"},          {"--level", "76"},          {"--script", dir.path().string()},
        {"--server", "localhost"},  {"--server", ":29070"},     {"--server", "host:0"},
        {"--server", "host:65536"}, {"--server", "host:29o70"}, {"--matches", "0"},
        {"--speed", "-1"},          {"--speed", "nan"},         {"--bot", "--headless"},
        {"--net-faults", "100,20"}, {"--net-faults", "100,20,2,1"}, {"--net-faults", "100,,2"},
        {"--net-faults", "-1,0,0"}, {"--net-faults", "0,0,51"},  {"--net-faults", "nan,0,0"},
        {"--net-faults", "100,20,2%"}, {"--screenshot", "shot.png", "--headless"},
        {"--screenshot", "shot.png", "--script", "-"}, {"--screenshot", "shot.png", "--tour"},
        {"--bot-level", "3"},       {"--bot-level", "expert"},  {"--bot-level", "Hard"},
        {"--bot-level", "easy"},    {"--bot-levels", "easy"},   {"--bot-levels", "easy,"},
        {"--bot-levels", "easy,2"}, {"--bot-levels", "easy,hard,normal"}, {"--bot-levels", "hard,normal"},
        {"--campaign", "--headless", "--levels", "1-3"}, {"--levels", "1-3", "--headless", "--autoplay"},
        {"--screenshot", "shot.png", "--autoplay"}, {"--threads", "0"}, {"--gems", "-1"}, {"--room", "ABC"},
    };
    for (const auto& args : refused) {
        const Parsed p = parse(args);
        // An exit code of 0 would not do, as that is how --help stops.
        EXPECT_TRUE(p.exit && *p.exit != 0) << args[0] << " " << args[1];
        // The message must name the first argument, so a new row has to begin with the option at
        // fault. It also needs at least two strings, because args[1] is printed above.
        EXPECT_NE(p.errors.find(args[0]), std::string::npos) << p.errors;
    }
}

TEST(RunOptions, ReadsWhatIsInRange) {
    // The upper limits themselves are accepted: 1000000 frames, level 75 and the largest 64-bit
    // seed, each one below a value refused above.
    const Parsed p = parse({"--frames", "1000000", "--seconds", "2.5", "--seed", "18446744073709551615",
                            "--window", "640x480", "--levels", "3-75", "--script", "-", "--autoplay", "--campaign"});
    ASSERT_FALSE(p.exit) << p.errors;
    EXPECT_EQ(p.options.frames, 1'000'000u);
    EXPECT_EQ(p.options.seconds, 2.5);
    // All 64 bits must survive; a detour through a double would round this seed.
    EXPECT_EQ(p.options.seed, UINT64_MAX);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 480);
    EXPECT_EQ(p.options.firstLevel, 3);
    EXPECT_EQ(p.options.lastLevel, 75);
    // No --headless was given: --autoplay or --script - is enough to imply it.
    EXPECT_TRUE(p.options.headless);
}

TEST(RunOptions, RunsThatShowNothingRunWithoutAWindow) {
    const std::vector<std::vector<std::string>> windowless = {{"--autoplay"}, {"--tour"}, {"--script", "-"}};
    for (const auto& args : windowless) {
        const Parsed p = parse(args);
        ASSERT_FALSE(p.exit) << args[0] << ": " << p.errors;
        EXPECT_TRUE(p.options.headless) << args[0];
    }
    // The counterpart: a plain run keeps its window, so the flag cannot simply be true for all
    // runs.
    EXPECT_FALSE(parse({"--frames", "5"}).options.headless);
}

TEST(RunOptions, HelpNamesWhatEachValueIsAndItsDefault) {
    const Parsed p = parse({"--help"});
    // An empty exit does not equal 0, so this also checks that help stops the run.
    ASSERT_EQ(p.exit, 0);
    // The bare word TEXT must not appear; options are to name their kind of value, such as SECONDS
    // or WxH.
    EXPECT_EQ(p.out.find("TEXT"), std::string::npos) << p.out;
    // The thread count is taken from a default RunOptions, so the expected text follows the
    // default instead of repeating it.
    const RunOptions defaults;
    // An option with a default shows it after an equals sign. The trailing space after --level N
    // and --server HOST:PORT checks that these two show none.
    for (const std::string& shown : {std::string("--seed N=1"), std::string("--seconds SECONDS=1200"),
                                     std::string("--window WxH=1280x720"), std::string("--levels A-B=1-75"),
                                     std::string("--strategy NAME=careful"), std::string("--bot-level LEVEL=normal"),
                                     "--threads N=" + std::to_string(defaults.threads), std::string("--level N "),
                                     std::string("--server HOST:PORT ")})
        EXPECT_NE(p.out.find(shown), std::string::npos) << shown << "\n" << p.out;
}

TEST(RunOptions, ReadsTheDuelBotAndItsRoomServer) {
    const Parsed p = parse({"--headless", "--duel", "--bot", "--name", "Ann", "--matches", "3", "--speed", "0",
                            "--server", "10.0.0.5:29070"});
    ASSERT_FALSE(p.exit) << p.errors;
    EXPECT_TRUE(p.options.bot);
    EXPECT_EQ(p.options.name, "Ann");
    EXPECT_EQ(p.options.matches, 3);
    // Zero is a valid speed, though -1 is refused.
    EXPECT_EQ(p.options.speed, 0.0);
    // The value is split at the colon into the host text and a numeric port.
    EXPECT_EQ(p.options.serverHost, "10.0.0.5");
    EXPECT_EQ(p.options.serverPort, 29070);
    // Without --net-faults no fault is set.
    EXPECT_FALSE(p.options.netFaults.any());
}

TEST(RunOptions, ReadsTheBuiltInPlayersLevels) {
    const Parsed bot = parse({"--headless", "--duel", "--bot", "--bot-level", "hard"});
    ASSERT_FALSE(bot.exit) << bot.errors;
    EXPECT_EQ(bot.options.botLevel, duel::DuelLevel::Hard);
    const Parsed local = parse({"--duel-local", "--bot-levels", "beginner,easy"});
    ASSERT_FALSE(local.exit) << local.errors;
    // The order of the pair matters: the first level goes to the master's player, the second to
    // the client's.
    EXPECT_EQ(local.options.masterBotLevel, duel::DuelLevel::Beginner);
    EXPECT_EQ(local.options.clientBotLevel, duel::DuelLevel::Easy);
    // With no level option given, all three fall back to Normal.
    const Parsed plain = parse({"--headless", "--duel", "--bot"});
    EXPECT_EQ(plain.options.botLevel, duel::DuelLevel::Normal);
    EXPECT_EQ(plain.options.masterBotLevel, duel::DuelLevel::Normal);
    EXPECT_EQ(plain.options.clientBotLevel, duel::DuelLevel::Normal);
}

TEST(RunOptions, ReadsABadNetworkAsRoundTripJitterAndLoss) {
    const Parsed p = parse({"--seed", "9", "--net-faults", "100,20,2.5"});
    ASSERT_FALSE(p.exit) << p.errors;
    // 100 ms there and back is 0.1 s, halved to 0.05 s.
    EXPECT_DOUBLE_EQ(p.options.netFaults.delaySeconds, 0.05);  // one way: half the round trip
    // Jitter is converted but not halved: 20 ms becomes 0.02 s.
    EXPECT_DOUBLE_EQ(p.options.netFaults.jitterSeconds, 0.02);
    // Loss is given in percent and kept as a fraction, so 2.5 becomes 0.025.
    EXPECT_DOUBLE_EQ(p.options.netFaults.loss, 0.025);
    // The faults take the seed given with --seed.
    EXPECT_EQ(p.options.netFaults.seed, 9u);
}

}  // namespace
}  // namespace keepfall
