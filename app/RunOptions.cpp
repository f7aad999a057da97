/*
 * Turns argv into a RunOptions. A table pairs each option that takes a value with its help text
 * and a reader; these and the plain flags are registered with CLI11, and parsing writes straight
 * into the caller's struct. Settings that depend on several options are worked out only after the
 * parse, and combinations that make no sense are refused last. Each way of stopping yields an exit
 * code, and an empty result means the run goes on.
 */
#include "app/RunOptions.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/CommandLineValues.h"
#include "keys/StoredKeys.h"
#include "platform/console/Console.h"

namespace keepfall {

namespace {

// The message of --seconds spells this limit out as 86400, so the two change together.
constexpr double kMaxBattleSeconds = 86'400.0;  // a day of battle
// One limit for both sides; the message of --window repeats the number as text.
constexpr int kMaxWindowSide = 16'384;
constexpr int kMaxThreads = 1024;
// In the order of --net-faults: round trip in ms, jitter in ms, loss in percent. Its message names
// the same three limits.
constexpr std::array<double, 3> kFaultLimits{2000.0, 1000.0, 50.0};
constexpr const char* kLevelNames = "easy, normal or hard (or beginner, a newcomer's play)";

// Reads one value into the options; false when the text is not such a value.
using Reader = std::function<bool(std::string_view, RunOptions&)>;

// An option that takes a value: how --help shows it and how it is read, once.
struct ValueOption {
    // Registered with CLI11 under this name, and also put at the head of the error when the value
    // is refused.
    std::string flag;
    std::string typeName;     // what --help shows in place of the value
    std::string defaultText;  // the value without the option, as --help shows it; empty: none to show
    std::string description;
    // Empty where the reader is plain keepText, which takes any text and so never needs the
    // message.
    std::string expected;     // what the value must be, for the message when it is not
    Reader read;
};

// Stores a value that was read and says whether there was one; without one the field keeps what it
// had. Field(*value) is an explicit conversion that would narrow silently, so the range must be
// checked by the reader before this. For an optional field such as level or gems, storing also
// marks it as given.
template <typename T, typename Field>
bool keep(const std::optional<T>& value, Field& field) {
    if (value) field = Field(*value);
    return value.has_value();
}

// The same for two fields at once: both are set or neither is, so a half-valid text such as
// "800xabc" leaves width and height alone.
template <typename A, typename B, typename First, typename Second>
bool keepPair(const std::optional<std::pair<A, B>>& value, First& first, Second& second) {
    if (value) std::tie(first, second) = *value;
    return value.has_value();
}

// The first name is the master's and the second the client's: "easy,hard" makes the master easy.
// One unknown name refuses both.
std::optional<std::pair<duel::DuelLevel, duel::DuelLevel>> levelPair(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto master = duel::duelLevelFromName(text.substr(0, comma));
    const auto client = duel::duelLevelFromName(text.substr(comma + 1));
    if (!master || !client) return std::nullopt;
    return std::pair{*master, *client};
}

// A whole number from min to max.
std::optional<int> intValue(std::string_view text, int min, int max) {
    // Both bounds must be 0 or more, since they are compared as unsigned numbers. With max no
    // larger than an int can hold, the cast back below cannot overflow.
    const auto value = countValue(text, std::uint64_t(max));
    if (!value || *value < std::uint64_t(min)) return std::nullopt;
    return int(*value);
}

std::optional<std::pair<int, int>> windowValue(std::string_view text) {
    // pairValue has a single minimum for both halves, so it is given 0 here and the differing
    // minimums are checked below: 320x240 passes, 240x320 does not.
    const auto size = pairValue(text, 'x', 0, kMaxWindowSide);
    return size && size->first >= 320 && size->second >= 240 ? size : std::nullopt;
}

std::optional<std::pair<int, int>> levelRange(std::string_view text) {
    const auto range = pairValue(text, '-', keys::kFirstLevel, keys::kLastLevel);
    // pairValue bounds each end but not their order: "5-5" is a range of one level, "9-3" is
    // refused.
    return range && range->first <= range->second ? range : std::nullopt;
}

// Nothing is written to faults unless all three numbers are good. "200,50,2" becomes a delay of
// 0.1 s, a jitter of 0.05 s and a loss of 0.02. The seed is not set here but after the whole
// parse.
bool readNetFaults(std::string_view text, kf::net::NetworkFaults& faults) {
    const auto values = tripleValue(text, kFaultLimits);
    if (!values) return false;
    const auto [roundTripMs, jitterMs, lossPercent] = *values;
    faults.delaySeconds = roundTripMs / 2000.0;  // one way: half the round trip
    faults.jitterSeconds = jitterMs / 1000.0;
    faults.loss = lossPercent / 100.0;
    return true;
}

// A stream prints 1200.0 as "1200", where std::to_string would give "1200.000000" in the help
// text.
std::string shown(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Any text is a value: a name, a path.
bool keepText(std::string_view text, std::string& field) {
    field = std::string(text);
    return true;
}

// Builds the table anew at each call, because the help texts contain computed defaults and limits.
// A new option needs one entry here and a field in RunOptions; the readers capture nothing and get
// the options to fill as a parameter.
std::vector<ValueOption> valueOptions() {
    // Taking the defaults from a fresh RunOptions keeps --help in step with the struct's
    // initializers.
    const RunOptions d;  // the defaults, as --help shows them
    const std::string levels = std::to_string(keys::kFirstLevel) + " to " + std::to_string(keys::kLastLevel);
    return {
        {"--scene", "NAME", "", "Start in this scene instead of the first one", "",
         [](std::string_view s, RunOptions& o) { return keepText(s, o.scene); }},
        {"--store", "DIR", "", "Keep the store and settings in this directory (default: $XDG_DATA_HOME/keepfall, "
                               "or ~/.local/share/keepfall)", "",
         [](std::string_view s, RunOptions& o) { return keepText(s, o.storeDir); }},
        {"--seed", "N", std::to_string(d.seed), "Seed of the game's random source",
         "expected a whole number from 0 to 18446744073709551615",
         [](std::string_view s, RunOptions& o) { return keep(countValue(s, UINT64_MAX), o.seed); }},
        {"--frames", "N", std::to_string(d.frames), "Headless: frames to run; window: frames before --screenshot "
                                                    "(0: until the window closes)",
         "expected a whole number of frames from 0 to " + std::to_string(kf::Console::kMaxFrames),
         [](std::string_view s, RunOptions& o) { return keep(countValue(s, kf::Console::kMaxFrames), o.frames); }},
        {"--script", "FILE", "", "Headless: run console commands from FILE (- for standard input; try \"help\")",
         "expected a script file or - (standard input), and a directory is neither",
         [](std::string_view s, RunOptions& o) {
             // Opening a directory as a file can succeed on POSIX systems and then yield no
             // commands, so it is refused up front. A path that does not exist passes here and
             // fails when the script is opened.
             return (s == "-" || !std::filesystem::is_directory(s)) && keepText(s, o.script);
         }},
        {"--window", "WxH", std::to_string(d.width) + "x" + std::to_string(d.height), "Window size",
         "expected WxH, at least 320x240 and at most 16384 a side",
         [](std::string_view s, RunOptions& o) { return keepPair(windowValue(s), o.width, o.height); }},
        {"--screenshot", "PATH", "", "Write a PNG of the last frame to PATH and exit", "",
         [](std::string_view s, RunOptions& o) { return keepText(s, o.screenshot); }},
        {"--level", "N", "", "Store the campaign level to play (" + levels + "); --autoplay without it plays the "
                             "stored level, or level 1",
         "expected a level from " + levels,
         [](std::string_view s, RunOptions& o) {
             // The field is an optional, so a given level 1 stays distinct from no --level at all;
             // main writes it to the store only when it is present.
             return keep(intValue(s, keys::kFirstLevel, keys::kLastLevel), o.level);
         }},
        {"--seconds", "SECONDS", shown(d.seconds), "Autoplay and duels: battle seconds before a battle still going "
                                                   "is reported",
         "expected a number of seconds above 0 and at most 86400",
         [](std::string_view s, RunOptions& o) { return keep(secondsValue(s, kMaxBattleSeconds), o.seconds); }},
        {"--levels", "A-B", std::to_string(d.firstLevel) + "-" + std::to_string(d.lastLevel),
         "With --campaign: the levels to play (" + levels + ")", "expected A-B with 1 <= A <= B <= 75",
         [](std::string_view s, RunOptions& o) { return keepPair(levelRange(s), o.firstLevel, o.lastLevel); }},
        {"--strategy", "NAME", std::string(strategyName(d.strategy)),
         "Autoplay: the built-in player: beginner, careful or best", "expected beginner, careful or best",
         [](std::string_view s, RunOptions& o) { return keep(strategyFromName(s), o.strategy); }},
        {"--threads", "N", std::to_string(d.threads), "Threads for the crowd and physics (at most the machine's cores)",
         "expected a whole number of threads from 1 to " + std::to_string(kMaxThreads),
         [](std::string_view s, RunOptions& o) { return keep(intValue(s, 1, kMaxThreads), o.threads); }},
        {"--gems", "N", "", "Store this gem balance before the run (a player's savings for the shop)",
         "expected a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()),
         [](std::string_view s, RunOptions& o) {
             // 0 is a real balance to store, which the optional field keeps apart from the option
             // not being given.
             return keep(intValue(s, 0, std::numeric_limits<int>::max()), o.gems);
         }},
        {"--name", "NAME", d.name, "With --duel --bot: the bot's name", "",
         [](std::string_view s, RunOptions& o) { return keepText(s, o.name); }},
        {"--room", "CODE", "", "With --duel --bot: the first match in the private room of this code",
         "expected a room code of 6 characters",
         [](std::string_view s, RunOptions& o) { return s.size() == 6 && keepText(s, o.roomCode); }},
        {"--bot-level", "LEVEL", duel::duelLevelName(d.botLevel), "With --duel --bot: how well the bot plays",
         std::string("expected ") + kLevelNames,
         [](std::string_view s, RunOptions& o) { return keep(duel::duelLevelFromName(s), o.botLevel); }},
        {"--bot-levels", "MASTER,CLIENT",
         std::string(duel::duelLevelName(d.masterBotLevel)) + "," + duel::duelLevelName(d.clientBotLevel),
         "With --duel-local: how well each built-in player plays",
         std::string("expected MASTER,CLIENT, each ") + kLevelNames,
         [](std::string_view s, RunOptions& o) { return keepPair(levelPair(s), o.masterBotLevel, o.clientBotLevel); }},
        {"--matches", "N", std::to_string(d.matches), "With --duel --bot: the bot's matches",
         "expected a whole number of matches from 1 to 10000",
         [](std::string_view s, RunOptions& o) { return keep(intValue(s, 1, 10'000), o.matches); }},
        {"--speed", "N", shown(d.speed),
         "With --duel --bot: game seconds per real second (0: as fast as it runs; two bots at 8 play a whole duel "
         "within the room server's message limits)",
         "expected a number from 0 to 1000",
         [](std::string_view s, RunOptions& o) {
             // secondsValue takes only numbers above 0, so the text "0", which asks for no pacing,
             // is matched before it is called.
             return keep(s == "0" ? std::optional<double>(0.0) : secondsValue(s, 1000.0), o.speed);
         }},
        {"--server", "HOST:PORT", "", "The room server (default: keepfall.toml's [room], where the game starts its "
                                      "own when none answers on this machine)",
         "expected HOST:PORT with a port from 1 to 65535",
         [](std::string_view s, RunOptions& o) { return keepPair(hostPortValue(s), o.serverHost, o.serverPort); }},
        {"--net-faults", "RTT,JITTER,LOSS", "",
         "Put the room service behind a bad network (round trip and jitter in ms, loss in percent), to try the "
         "duel as players far away see it",
         "expected RTT,JITTER,LOSS with RTT 0-2000 ms, JITTER 0-1000 ms, LOSS 0-50 %",
         [](std::string_view s, RunOptions& o) { return readNetFaults(s, o.netFaults); }},
    };
}

// Registers one table entry with CLI11, with a callback that runs the entry's reader during the
// parse.
void addValueOption(CLI::App& app, const ValueOption& option, RunOptions& o) {
    // The entry is captured by copy because the table it comes from is gone before parse runs the
    // callback. The options are captured by reference and must outlive the parse.
    auto read = [&o, option](const CLI::results_t& values) {
        const std::string& text = values.front();
        // ValidationError is a CLI11 ParseError, so parseRunOptions catches it and turns it into
        // an exit code. With --window 10x10 the message ends in: not "10x10".
        if (!option.read(text, o)) throw CLI::ValidationError(option.flag, option.expected + ", not \"" + text + "\"");
        return true;
    };
    CLI::Option* added = app.add_option(option.flag, CLI::callback_t(read), option.description)->type_name(option.typeName);
    // Left out for options without a default, so that --help shows no empty one.
    if (!option.defaultText.empty()) added->default_str(option.defaultText);
}

// Each flag is bound to its bool, which CLI11 sets when the flag is given. Must run after the
// value options are added: the excludes call on --create-room looks --room up by name and throws
// if it is not registered yet.
void addFlags(CLI::App& app, RunOptions& o) {
    app.add_flag("--headless", o.headless, "Run without a window at a fixed step, printing JSON lines");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_flag("--touch", o.touch, "Use the touch controls");
    app.add_flag("--tour", o.tour, "Headless: walk the scene graph through scripted presses, a JSON line a step");
    app.add_flag("--autoplay", o.autoplay, "Headless: the built-in player plays the battle and reports it");
    app.add_flag("--campaign", o.campaign, "With --autoplay: play the campaign's levels in order through level select");
    app.add_flag("--duel-local", o.duelLocal,
                 "Duel the built-in player in this process, over an in-process room server; with --headless the "
                 "built-in player takes both sides and one line per side is printed");
    app.add_flag("--duel", o.duel, "Start in the duel menu");
    app.add_flag("--bot", o.bot,
                 "With --headless --duel: the built-in opponent plays duels through the duel menu, one JSON line a match");
    app.add_flag("--create-room", o.createRoom,
                 "With --duel --bot: the first match in a private room the bot opens; its code is the first line "
                 "printed, {\"roomCode\":\"...\"}")
        ->excludes("--room");
    app.add_flag("--websocket", o.webSocket,
                 "Reach the room server over WebSocket, as the page does (--server then names its --ws-port)");
}

// Options that only mean something beside others: a message and exit code 2 when those are missing.
std::optional<int> refuseLoneOptions(const CLI::App& app, const RunOptions& o) {
    // Asks whether the option was typed, which its value cannot tell: --bot-level normal leaves
    // the same value as no option at all. The name must be a registered one, or count throws.
    const auto given = [&app](const char* flag) { return app.count(flag) > 0; };
    // The order matters, as only the first refusal that applies is printed. The first two read
    // headless, which --script, --tour and --autoplay have switched on by now; that is why
    // --script with --screenshot is refused though --headless was never typed.
    const std::pair<bool, const char*> refusals[] = {
        {o.headless && !o.screenshot.empty(),
         "--screenshot writes what the window shows, and a headless run (--headless, --script, --tour, --autoplay) "
         "has none: drop one of them"},
        {o.bot && !(o.headless && o.duel), "--bot plays headless duels: add --headless --duel"},
        {given("--bot-level") && !o.bot, "--bot-level is the duel bot's: add --headless --duel --bot"},
        {(o.createRoom || given("--room")) && !o.bot,
         "--create-room and --room are the duel bot's: add --headless --duel --bot"},
        {given("--bot-levels") && !o.duelLocal, "--bot-levels is for the built-in players of --duel-local"},
        {o.campaign && !o.autoplay, "--campaign is played by the built-in player: add --autoplay"},
        {given("--levels") && !o.campaign, "--levels chooses the levels of a campaign run: add --autoplay --campaign"},
    };
    for (const auto& [refused, message] : refusals) {
        if (!refused) continue;
        // Goes to standard error, since standard output is kept for the run's results.
        std::cerr << message << '\n';
        return 2;
    }
    return std::nullopt;
}

}  // namespace

// Fills o in a fixed order: register, parse, derive, then check combinations. When an exit code
// comes back, o may be partly filled and is not meant for a run.
std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& o) {
    CLI::App app{"Keepfall: a castle-battle strategy game"};
    // The table is a temporary that lives only as long as this loop.
    for (const ValueOption& option : valueOptions()) addValueOption(app, option, o);
    addFlags(app, o);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help by throwing as well, so both help and errors end here; exit prints
        // the text and gives the code, 0 for help.
        return app.exit(e);
    }
    // Copied after the parse so that --seed counts wherever it stands on the command line, before
    // or after --net-faults.
    o.netFaults.seed = o.seed;
    // These runs have no window to show.
    if (!o.script.empty() || o.tour || o.autoplay) o.headless = true;
    // The reader has already limited the number to kMaxThreads; fitting it to the machine adjusts
    // the value instead of refusing it, and covers the default too.
    o.threads = kf::WorkerPool::clampToMachine(o.threads);
    // Comes last because it judges headless as settled above, not as typed.
    return refuseLoneOptions(app, o);
}

}  // namespace keepfall
