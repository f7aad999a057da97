// A game process killed (no goodbye) at seeded moments of every phase of a
// duel between two bot processes, and the room server process killed mid-match:
// the player left is never stuck. A client whose master vanished once the
// battle had started carries the battle on alone as its master. Each duel has a room server of its own, so
// that the players who meet are the ones meant to.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/bot/BotProcess.h"
#include "tests/support/ServerProcess.h"

namespace keepfall::test {
namespace {

using Clock = BotProcess::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The server counts a silent peer gone after between this and twice this,
// from its next ping at the latest (ENet pings a quiet peer twice a second).
constexpr int kPeerTimeoutMs = 1000;
// Once the battle has started the server keeps a vanished player's seat this long
// for its return: short here, where nobody returns.
constexpr int kRejoinGraceSeconds = 1;
constexpr auto kServerNotice = 2 * std::chrono::milliseconds(kPeerTimeoutMs) + std::chrono::milliseconds(500) +
                               seconds(kRejoinGraceSeconds);
// The game's own allowance for a silent room server (its ENet peer's longest).
constexpr auto kGameServerTimeout = seconds(6);
// A busy machine's scheduling and the bot's pace on top of a notice.
constexpr auto kMargin = seconds(6);
constexpr auto kPhaseWait = seconds(60);  // any phase comes well within this
constexpr auto kExitWait = seconds(60);   // a program that has said its last word ends well within this
constexpr int kTrials = 20;
constexpr int kTrialsAtOnce = 10;

// The phases in the order a match passes them, as a bot's log names them.
const std::vector<std::string> kPhases = {"menu", "waiting room", "loading", "banner", "battle", "result"};
// How long into its phase a kill may come: the early part of each (at the bots' eight times the clock).
constexpr std::array<int, 6> kWindowMs = {50, 250, 80, 350, 3000, 200};
constexpr std::size_t kMenu = 0, kLoading = 2, kResult = 5;

std::string phaseLine(const std::string& phase) { return "duel bot: " + phase; }

std::vector<std::string> phaseLinesFrom(std::size_t phase) {
    std::vector<std::string> lines;
    for (std::size_t p = phase; p < kPhases.size(); ++p) lines.push_back(phaseLine(kPhases[p]));
    return lines;
}

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::filesystem::path storeOf(std::uint16_t port, const std::string& name) {
    return std::filesystem::temp_directory_path() / ("keepfall-kill-" + std::to_string(port)) / name;
}

// Two bots through one room server; the second searches once the first waits
// in its room (searching at the same moment, each would make a room of its own).
class Duel {
public:
    explicit Duel(std::uint64_t seed) : seed_(seed) {}
    ~Duel() { std::filesystem::remove_all(storeOf(server.port(), "").parent_path()); }

    std::unique_ptr<BotProcess> start(const std::string& name, std::uint64_t seed) {
        return std::make_unique<BotProcess>(
            BotProcess::Options{name, seed, server.port(), storeOf(server.port(), name), {}});
    }
    void startFirst() { bots[0] = start("Ann", seed_); }
    // Returns false when the first never came to its waiting room.
    bool startSecondOnceFirstWaits() {
        const bool waiting = bots[0]->waitForItsRoom(Clock::now() + kPhaseWait);
        bots[1] = start("Bob", seed_ + 7919);
        return waiting;
    }

    keepfall::test::ServerProcess server{{"--port", "0", "--peer-timeout", std::to_string(kPeerTimeoutMs),
                                         "--rejoin-grace", std::to_string(kRejoinGraceSeconds)}};
    std::array<std::unique_ptr<BotProcess>, 2> bots;

private:
    std::uint64_t seed_;
};

struct Trial {
    std::size_t phase;
    int victim;  // 0: the first to search (the master), 1: the second
    milliseconds into;
};

struct Outcome {
    std::string failure;  // empty when the player left was fine
    std::optional<double> noticeSeconds;  // from the kill to the survivor's report line (below 0: before it)
    std::string log;
    bool carriedOn = false;  // the client carries the battle on alone as its master
};

std::string describe(const Trial& t) {
    return "player " + std::to_string(t.victim + 1) + " killed " + std::to_string(t.into.count()) + " ms into the " +
           kPhases[t.phase];
}

// Its exit status when it ended by `bound`, or reported by then and ended after:
// the report in time is what a player sees, and the exit must only follow (a
// sanitizer build's leak check at exit can take seconds on a busy machine).
std::optional<int> reportsThenEnds(BotProcess& bot, Clock::time_point bound) {
    auto exit = bot.waitForExit(bound);
    if (const auto at = bot.reportTime(); !exit && at && *at <= bound) exit = bot.waitForExit(Clock::now() + kExitWait);
    return exit;
}

// Kills `bot` `into` after it enters `phase` (or a later one, should it pass that one between two looks).
std::optional<Clock::time_point> killIn(BotProcess& bot, std::size_t phase, milliseconds into) {
    const auto entered = bot.waitForAny(phaseLinesFrom(phase), Clock::now() + kPhaseWait);
    if (!entered) return std::nullopt;
    std::this_thread::sleep_until(entered->second + into);
    const auto at = Clock::now();
    bot.kill();
    return at;
}

// A survivor that never met its opponent waits in its room for one: a newcomer
// must meet it there and take it to the battle.
std::string newcomerMeets(Duel& duel, BotProcess& survivor) {
    const auto newcomer = duel.start("Cid", 99);
    if (!survivor.waitForLineEnding(phaseLine("loading"), Clock::now() + seconds(15)))
        return "the survivor, alone, never met a newcomer: stuck\nnewcomer:\n" + newcomer->output();
    return {};
}

Outcome play(const Trial& t, std::uint64_t seed) {
    Duel duel(seed);
    if (duel.server.port() == 0) return {"no room server: " + duel.server.output(), {}, ""};
    duel.startFirst();
    std::optional<Clock::time_point> killed;
    if (t.victim == 0 && t.phase == kMenu) killed = killIn(*duel.bots[0], t.phase, t.into);
    const bool firstWaited = duel.startSecondOnceFirstWaits();
    if (!killed && !firstWaited) return {"the first never came to its waiting room", {}, duel.bots[0]->output()};
    if (!killed) killed = killIn(*duel.bots[t.victim], t.phase, t.into);
    BotProcess& victim = *duel.bots[t.victim];
    BotProcess& survivor = *duel.bots[1 - t.victim];
    if (!killed) return {"the victim never came to the " + kPhases[t.phase], {}, victim.output()};
    const bool victimHadResult = victim.sawLineEnding(phaseLine("result"));

    Outcome out;
    // The master gone, perhaps once the battle had started (at eight times the clock a kill may land
    // a phase or two after the line that called for it): the client may carry the battle on to its result.
    const bool mayCarryOn = t.victim == 0 && !victimHadResult;
    const auto exit = reportsThenEnds(survivor, *killed + kServerNotice + kMargin);
    out.log = "survivor:\n" + survivor.output() + "\nvictim:\n" + victim.output();
    if (!exit && mayCarryOn && survivor.sawLineEnding("is the master now")) {
        out.carriedOn = true;  // still playing its battle, as its authority
        return out;
    }
    if (!exit) {
        const bool met = survivor.sawLineEnding(phaseLine("loading"));
        if (met) out.failure = "the survivor had met its opponent and is still there: stuck";
        else out.failure = newcomerMeets(duel, survivor);
        return out;
    }
    const nlohmann::json report = survivor.report();
    const std::string result = report.is_object() ? report.value("result", "") : "";
    if (*exit != 0) out.failure = "the survivor ended with " + std::to_string(*exit);
    else if (victimHadResult && result != "victory" && result != "defeat") out.failure = "the survivor lost its result";
    else if (result != "broken off" && result != "victory" && result != "defeat") out.failure = "no match line";
    else if (result == "broken off" && (report.value("reason", "") != "opponent left" ||
                                        report.value("message", "") != "Your opponent left the battle."))
        out.failure = "the line does not say the opponent left: " + report.dump();
    if (const auto at = survivor.reportTime()) out.noticeSeconds = secondsBetween(*killed, *at);
    return out;
}

TEST(OpponentProcessKilled, AtTwentyMomentsOfADuelThePlayerLeftReportsAndEndsOrWaitsForTheNext) {
    std::mt19937 random(14);
    std::vector<Trial> trials;
    for (int i = 0; i < kTrials; ++i) {
        const std::size_t phase = std::size_t(i) % kPhases.size();
        const int victim = i / int(kPhases.size()) % 2;  // each phase both ways
        trials.push_back({phase, victim, milliseconds(random() % kWindowMs[phase])});
    }
    // The longest (a whole battle to its result) first, so that they overlap the short ones.
    std::stable_sort(trials.begin(), trials.end(), [](const Trial& a, const Trial& b) { return a.phase > b.phase; });

    std::vector<Outcome> outcomes(trials.size());
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> players;
    for (int i = 0; i < kTrialsAtOnce; ++i)
        players.emplace_back([&] {
            for (std::size_t t; (t = next++) < trials.size();) outcomes[t] = play(trials[t], 5 + t);
        });
    for (auto& player : players) player.join();
    double longest = 0.0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        EXPECT_EQ(outcomes[i].failure, "") << describe(trials[i]) << "\n" << outcomes[i].log;
        const std::optional<double> notice = outcomes[i].noticeSeconds;
        if (notice) longest = std::max(longest, *notice);
        std::cout << describe(trials[i]) << ": "
                  << (outcomes[i].carriedOn ? std::string("carries the battle on as its master")
                      : notice          ? "reported " + std::to_string(*notice) + " s after"
                                        : std::string("waited for the next"))
                  << "\n";
    }
    std::cout << "longest notice " << longest << " s\n";
}

TEST(OpponentProcessKilled, TheRoomServerKilledMidMatchSaysSoAndBothEndTheirMatch) {
    Duel duel(5);
    ASSERT_NE(duel.server.port(), 0) << duel.server.output();
    duel.startFirst();
    ASSERT_TRUE(duel.startSecondOnceFirstWaits()) << duel.bots[0]->output();
    for (auto& bot : duel.bots) ASSERT_TRUE(bot->waitForLineEnding(phaseLine("battle"), Clock::now() + kPhaseWait)) << bot->output();
    std::this_thread::sleep_for(seconds(1));
    duel.server.kill();
    const auto killed = Clock::now();
    for (auto& bot : duel.bots) {
        const auto exit = reportsThenEnds(*bot, killed + kGameServerTimeout + kMargin);
        ASSERT_TRUE(exit) << "still running\n" << bot->output();
        EXPECT_EQ(*exit, 0) << bot->output();
        const nlohmann::json report = bot->report();
        ASSERT_TRUE(report.is_object()) << bot->output();
        EXPECT_EQ(report["result"], "broken off");
        EXPECT_EQ(report["message"], "The connection to the duel service was lost.");
        EXPECT_EQ(report["reason"], "connection lost");
        std::cout << "notice after " << secondsBetween(killed, *bot->reportTime()) << " s\n";
    }
}

}  // namespace
}  // namespace keepfall::test
