// A client's game killed mid-battle and started again with the same store within
// the grace: offered "Rejoin battle", back in its battle as it stands, and both
// players end with one result. A game of another install is offered nothing.
// A master whose line goes dead leaves the battle to the client, which carries
// it on as its authority; back within the grace the old master plays on as the
// client, and past it the client plays on alone. Each player's line to the room
// server runs through the fault transport, which can cut it.
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelBot.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "duel/MainMenu.h"
#include "duel/Unit.h"
#include "duel/RejoinOffer.h"
#include "platform/core/Engine.h"
#include "platform/net/FaultyTransport.h"
#include "platform/ui/Text.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {
namespace {

using keepfall::test::EngineSide;
using keepfall::test::TwoEngines;

constexpr double kStep = TwoEngines::kStep;
constexpr int kFramesPerSecond = int(1.0 / kStep);
constexpr int kMatchFrames = 20 * 60 * kFramesPerSecond;

// Ann hosts, Bob joins once she waits; each a built-in player going through the menu.
class RejoinMatch {
    std::array<kf::net::FaultyTransport*, 2> lines_{};
    int linesMade_ = 0;

public:
    RejoinMatch() : duel(1, [this](GameOptions& options) { options.networkClient = lineFor(linesMade_++); }) {
        for (int i = 0; i < 2; ++i) startBot(i);
        for (int i = 0; i < 2; ++i) side(i).engine->loadSceneNow(kDuelMenuScene);
    }

    EngineSide& side(int i) { return i == 0 ? duel.master : duel.client; }
    const CastleMultiplayer* castle(int i) { return DuelShared::of(*side(i).engine).localCastle(); }
    bool inBattle(int i) { return castle(i) && castle(i)->gameUI && side(i).started(kDuelBattleScene); }
    const std::optional<DuelResult>& result(int i) { return DuelShared::of(*side(i).engine).result; }

    void frame() {
        duel.hub().advance(kStep);
        ++frames_;
        for (int i = 0; i < 2; ++i) {
            if (!side(i).engine) continue;
            if ((i == 0 || secondMayGo_) && thinking_[i]) bots_[i]->think();
            side(i).engine->frame(kStep);
        }
        if (side(0).engine && side(0).started(kDuelLobbyScene)) secondMayGo_ = true;
    }
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }
    // The game is gone at once, without a goodbye; its store stays on the disk.
    void kill(int i) {
        bots_[i].reset();
        side(i).engine.reset();
    }
    // A new game with the store of the killed one (or of another install).
    void restart(int i, std::shared_ptr<kf::MemoryStore> store) {
        EngineSide& s = side(i);
        s.store = std::move(store);
        GameOptions options;
        options.store = s.store;
        options.seed = 99 + i;
        options.networkClient = lineFor(i);
        s.engine = makeGameEngine(std::move(options));
        s.engine->setInputSource(&s.input);
        startBot(i);
        s.engine->loadSceneNow(kDuelMenuScene);
    }
    const RejoinOffer* offer(int i) { return side(i).scene().findObjectOfType<RejoinOffer>(); }
    // Units of the master's side, or of the client's, as the player sees them.
    int units(int i, bool mastersSide) {
        int count = 0;
        side(i).scene().forEachObjectOfType<Unit>([&](const Unit& u) { count += u.masterSide() == mastersSide; });
        return count;
    }
    // The player's line to the room server goes dead for a while.
    void cut(int i, double seconds) { lines_[std::size_t(i)]->cut(seconds); }
    const InitializeGame& game(int i) { return *side(i).scene().findObjectOfType<InitializeGame>(); }
    // The player does nothing for now, or goes on.
    void think(int i, bool on) { thinking_[i] = on; }

    TwoEngines duel;

private:
    // A line of no faults of its own, which cut() can cut.
    std::unique_ptr<kf::net::NetworkClient> lineFor(int i) {
        kf::net::LoopbackHub& hub = duel.hub();
        auto line = std::make_unique<kf::net::FaultyTransport>(hub.makeTransport(), kf::net::NetworkFaults{},
                                                               [&hub] { return hub.nowMicros(); });
        lines_[std::size_t(i)] = line.get();
        return std::make_unique<kf::net::NetworkClient>(std::move(line));
    }
    void startBot(int i) {
        bots_[i] = std::make_unique<DuelBot>(*side(i).engine, side(i).input,
                                             DuelBotOptions{i == 0 ? "Ann" : "Bob", 5 + 7919u * i, 1});
    }

    std::array<std::unique_ptr<DuelBot>, 2> bots_;
    std::array<bool, 2> thinking_{true, true};
    int frames_ = 0;
    bool secondMayGo_ = false;
};

// Both results, each side's own the other's opponent's.
void expectOneResult(RejoinMatch& m) {
    ASSERT_TRUE(m.until([&] { return m.result(0) && m.result(1); }, kMatchFrames));
    const DuelResult& master = *m.result(0);
    const DuelResult& client = *m.result(1);
    std::printf("one result: Ann %s at %.1f s, kills %d to %d\n", master.won ? "wins" : "loses", master.duration,
                master.ownKills, master.opponentKills);
    EXPECT_NE(master.won, client.won);
    EXPECT_FLOAT_EQ(master.duration, client.duration);
    EXPECT_EQ(master.ownKills, client.opponentKills);
    EXPECT_EQ(master.opponentKills, client.ownKills);
}

TEST(RejoinBattle, AClientKilledMidBattleAndStartedAgainIsBackInItsBattleAndBothSeeOneResult) {
    RejoinMatch m;
    ASSERT_TRUE(m.until([&] { return m.inBattle(0) && m.inBattle(1); }, kMatchFrames));
    m.until([] { return false; }, 15 * kFramesPerSecond);  // some of the battle: units on the field
    ASSERT_FALSE(m.result(0)) << "the battle ended before the drop";
    const float clockBefore = m.castle(0)->battleDuration;
    const std::shared_ptr<kf::MemoryStore> store = m.side(1).store;
    m.kill(1);
    ASSERT_TRUE(m.until([&] { return m.side(0).scene().findObjectOfType<InitializeGame>()->opponentAway(); },
                        5 * kFramesPerSecond));
    m.until([] { return false; }, 3 * kFramesPerSecond);  // the player takes a moment to start the game again

    m.restart(1, store);
    int framesBack = 0;
    ASSERT_TRUE(m.until([&] { return ++framesBack, m.inBattle(1); }, 10 * kFramesPerSecond))
        << m.side(1).engine->activeSceneName();
    std::printf("back in the battle %.2f s after the game started again\n", framesBack * kStep);
    EXPECT_FALSE(m.side(0).scene().findObjectOfType<InitializeGame>()->opponentAway());
    // The battle as it stands: its clock, not a new one.
    EXPECT_GT(m.castle(1)->battleDuration, clockBefore);
    EXPECT_NEAR(m.castle(1)->battleDuration, m.castle(0)->battleDuration, 1.0f);

    expectOneResult(m);
}

TEST(RejoinBattle, AClientCutOffForFiveSecondsRejoinsFromTheMenuAndBothSeeOneResult) {
    RejoinMatch m;
    ASSERT_TRUE(m.until([&] { return m.inBattle(0) && m.inBattle(1); }, kMatchFrames));
    m.until([] { return false; }, 10 * kFramesPerSecond);
    m.cut(1, 5.0);
    m.think(1, false);
    m.until([] { return false; }, 5 * kFramesPerSecond);
    // Its game back in the menu, told why and, the line back, offered the battle; the master's battle goes on.
    ASSERT_TRUE(m.side(1).started(kDuelMenuScene)) << m.side(1).engine->activeSceneName();
    ASSERT_TRUE(m.until([&] { return m.offer(1) && m.offer(1)->offered(); }, kFramesPerSecond));
    EXPECT_TRUE(m.side(0).scene().findObjectOfType<InitializeGame>()->opponentAway());
    m.think(1, true);
    ASSERT_TRUE(m.until([&] { return m.inBattle(1); }, 5 * kFramesPerSecond)) << m.side(1).engine->activeSceneName();
    EXPECT_NEAR(m.castle(1)->battleDuration, m.castle(0)->battleDuration, 1.0f);
    expectOneResult(m);
}

TEST(RejoinBattle, AGameOfAnotherInstallIsOfferedNoRejoinAndTheBattleBreaksOffPastTheGrace) {
    RejoinMatch m;
    ASSERT_TRUE(m.until([&] { return m.inBattle(0) && m.inBattle(1); }, kMatchFrames));
    m.kill(1);
    m.restart(1, std::make_shared<kf::MemoryStore>());
    bool offered = false;
    // It searches as any new player does: into a waiting room of its own, the other's room being full.
    ASSERT_TRUE(m.until([&] {
        const RejoinOffer* offer = m.offer(1);
        offered = offered || (offer && offer->offered());
        return m.side(1).started(kDuelLobbyScene);
    }, 5 * kFramesPerSecond)) << m.side(1).engine->activeSceneName();
    EXPECT_FALSE(offered);
    ASSERT_TRUE(m.until([&] { return m.side(0).started(kDuelMenuScene); }, 35 * kFramesPerSecond));
}

// The master's line cut for 5 s mid-battle: the client carries the battle on as
// its authority at once, the old master rejoins from its menu as the client,
// and both end with one result.
TEST(RejoinBattle, AMasterCutOffForFiveSecondsLeavesTheBattleToTheClientAndComesBackAsTheClient) {
    RejoinMatch m;
    ASSERT_TRUE(m.until([&] { return m.inBattle(0) && m.inBattle(1); }, kMatchFrames));
    // Both sides' units on the field.
    ASSERT_TRUE(m.until([&] { return m.castle(0)->master && m.units(0, true) >= 2 && m.units(0, false) >= 2; },
                        kMatchFrames));
    ASSERT_FALSE(m.result(0)) << "the battle ended before the drop";
    m.cut(0, 5.0);
    m.think(0, false);
    int framesToAuthority = 0;
    ASSERT_TRUE(m.until([&] { return ++framesToAuthority, m.castle(1)->master; }, kFramesPerSecond));
    std::printf("the client is the battle's authority %.2f s after the master's line went dead\n",
                framesToAuthority * kStep);
    EXPECT_TRUE(m.side(1).client().isMasterClient());
    EXPECT_TRUE(m.game(1).opponentAway());
    // It plays on: every unit runs here now, the old master's among them, from where it was last seen.
    const float clockAtDrop = m.castle(1)->battleDuration;
    std::vector<std::pair<kf::ObjectRef, glm::vec3>> oldMasters;
    for (Unit* unit : m.side(1).scene().findObjectsOfType<Unit>()) {
        EXPECT_TRUE(unit->runsHere()) << unit->object().name();
        if (!unit->masterSide()) oldMasters.emplace_back(&unit->object(), unit->transform().position());
    }
    ASSERT_FALSE(oldMasters.empty());
    m.until([] { return false; }, 5 * kFramesPerSecond);
    int acted = 0;  // moved, or fell
    for (const auto& [unit, at] : oldMasters)
        if (!unit || glm::distance(unit->transform().position(), at) > 1.0f) ++acted;
    EXPECT_GT(acted, 0);
    EXPECT_GT(m.castle(1)->battleDuration, clockAtDrop + 4.0f);

    ASSERT_TRUE(m.side(0).started(kDuelMenuScene)) << m.side(0).engine->activeSceneName();
    ASSERT_TRUE(m.until([&] { return m.offer(0) && m.offer(0)->offered(); }, kFramesPerSecond));
    m.think(0, true);
    ASSERT_TRUE(m.until([&] { return m.inBattle(0); }, 5 * kFramesPerSecond)) << m.side(0).engine->activeSceneName();
    EXPECT_FALSE(m.side(0).client().isMasterClient());
    EXPECT_FALSE(m.castle(0)->master);
    EXPECT_TRUE(m.castle(1)->master);
    EXPECT_FALSE(m.game(1).opponentAway());
    EXPECT_NEAR(m.castle(0)->battleDuration, m.castle(1)->battleDuration, 1.0f);
    expectOneResult(m);
}

// The master's game killed for good: past the grace the client, its battle's
// authority since the drop, plays on alone to its own result, told that the
// other has left.
TEST(RejoinBattle, AMasterGonePastTheGraceLeavesTheClientPlayingOnAloneToItsResult) {
    RejoinMatch m;
    ASSERT_TRUE(m.until([&] { return m.inBattle(0) && m.inBattle(1); }, kMatchFrames));
    m.until([] { return false; }, 10 * kFramesPerSecond);
    m.kill(0);
    ASSERT_TRUE(m.until([&] { return m.castle(1)->master; }, kFramesPerSecond));
    ASSERT_TRUE(m.until([&] { return !m.game(1).opponentAway(); }, 35 * kFramesPerSecond));
    ASSERT_TRUE(m.side(1).started(kDuelBattleScene)) << m.side(1).engine->activeSceneName();
    const kf::ui::Text* notice = m.game(1).opponentAwayText.get();
    ASSERT_TRUE(notice && notice->object().activeInHierarchy());
    EXPECT_EQ(notice->text, MainMenu::kOpponentLeftBattle);
    // The other's castle stands on, and the battle goes to a result on this screen.
    EXPECT_EQ(m.side(1).scene().findObjectsOfType<CastleMultiplayer>().size(), 2u);
    ASSERT_TRUE(m.until([&] { return m.result(1).has_value(); }, kMatchFrames));
    std::printf("the client alone: %s at %.1f s, kills %d to %d\n", m.result(1)->won ? "victory" : "defeat",
                m.result(1)->duration, m.result(1)->ownKills, m.result(1)->opponentKills);
    EXPECT_TRUE(m.side(1).started(kDuelBattleScene));
}

}  // namespace
}  // namespace keepfall::duel::test
