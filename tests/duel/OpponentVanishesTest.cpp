// The opponent's game vanishing (its process killed: no goodbye) at moments
// of every phase of a match, and the room server going away mid-match: the
// player left is never stuck. A seat kept for a vanished client's return
// holds the battle only for the grace; a vanished master's battle goes on,
// the client its authority, alone once the grace is over.
#include <array>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelCastle.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelBot.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "duel/MainMenu.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "tests/duel/support/MenuInput.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {
namespace {

using keepfall::test::EngineSide;
using keepfall::test::TwoEngines;

constexpr double kStep = TwoEngines::kStep;
constexpr int kFramesPerSecond = int(1.0 / kStep);
constexpr int kSettleFrames = 5 * kFramesPerSecond;  // longer than any notice of the room service takes
// Once the battle has started the room keeps a vanished player's seat this long for its return.
constexpr int kGraceFrames = 30 * kFramesPerSecond;
constexpr int kBattleMomentsWithin = 30 * kFramesPerSecond;

enum Phase { Menu, WaitingRoom, Loading, Banner, Battle, Result, kPhases };
// Each phase, and what the menu says to a player whose opponent vanished in
// it once they had met (none at the result: its panel stays up).
struct PhaseCase {
    const char* name;
    const char* notice;
};
const PhaseCase kPhaseCases[kPhases] = {{"menu", ""},
                                        {"waiting room", MainMenu::kOpponentLeftWaitingRoom},
                                        {"loading", MainMenu::kOpponentLeftBattle},
                                        {"banner", MainMenu::kOpponentLeftBattle},
                                        {"battle", MainMenu::kOpponentLeftBattle},
                                        {"result", nullptr}};

// Two players, each a built-in opponent going through the menu; the second
// searches once the first waits in its room, so that the first is master.
class Match {
public:
    Match() {
        for (int i = 0; i < 2; ++i) bots_[i] = std::make_unique<DuelBot>(*side(i).engine, side(i).input,
                                                                          DuelBotOptions{i == 0 ? "Ann" : "Bob", 5 + 7919u * i, 1});
        for (int i = 0; i < 2; ++i) side(i).engine->loadSceneNow(kDuelMenuScene);
    }

    EngineSide& side(int i) { return i == 0 ? duel.master : duel.client; }
    const CastleMultiplayer* castle(int i) { return DuelShared::of(*side(i).engine).localCastle(); }
    bool resultShown(int i) {
        const GameUI* ui = side(i).scene().findObjectOfType<GameUI>();
        const kf::Object* panel = ui ? ui->battleResultPanel.get() : nullptr;
        return panel && panel->activeInHierarchy();
    }

    void frame() {
        duel.hub().advance(kStep);
        ++frames_;
        for (int i = 0; i < 2; ++i) {
            if (!side(i).engine) continue;
            const bool secondMayGo = i == 0 || frames_ > secondStarts_;
            if (thinking_[i] && secondMayGo) bots_[i]->think();
            side(i).engine->frame(kStep);
        }
        if (secondStarts_ == INT32_MAX && side(0).engine && side(0).started(kDuelLobbyScene)) secondStarts_ = frames_;
    }
    int frames() const { return frames_; }

    // The game is gone at once, without leaving the room or saying goodbye.
    void kill(int i) {
        bots_[i].reset();
        side(i).engine.reset();
    }
    // The player left does nothing more: a person looking at the screen.
    void standStill(int i) { thinking_[i] = false; }

    TwoEngines duel;

private:
    std::array<std::unique_ptr<DuelBot>, 2> bots_;
    std::array<bool, 2> thinking_{true, true};
    int frames_ = 0;
    int secondStarts_ = INT32_MAX;
};

// Where each phase begins, in frames, from one match played through.
struct Timeline {
    std::array<int, kPhases + 1> begins{};
    std::pair<int, int> range(int phase) const { return {begins[phase], std::max(begins[phase] + 1, begins[phase + 1])}; }
};

Timeline timelineOfOneMatch() {
    Match m;
    Timeline t;
    const auto until = [&](auto done) {
        while (!done() && m.frames() < 200 * 60 * kFramesPerSecond) m.frame();
        return m.frames();
    };
    t.begins[Menu] = 0;
    t.begins[WaitingRoom] = until([&] { return m.side(0).started(kDuelLobbyScene); });
    t.begins[Loading] = until([&] { return m.side(0).engine->activeSceneName() == kDuelBattleScene; });
    t.begins[Banner] = until([&] { return m.castle(1) && m.castle(1)->gameUI; });
    t.begins[Battle] = t.begins[Banner] + 3 * kFramesPerSecond;
    t.begins[Result] = until([&] { return m.resultShown(0) && m.resultShown(1); });
    t.begins[kPhases] = t.begins[Result] + int(DuelBot::kResultSeconds * kFramesPerSecond);
    return t;
}

TEST(OpponentVanishes, AtTwentyMomentsOfAMatchThePlayerLeftIsBackInTheMenuOrKeepsItsResult) {
    const Timeline timeline = timelineOfOneMatch();
    ASSERT_LT(timeline.begins[Battle], timeline.begins[Result]);
    kf::Random random(14);
    for (int trial = 0; trial < 20; ++trial) {
        const int phase = trial % kPhases;
        auto [from, to] = timeline.range(phase);
        if (phase == Battle) to = std::min(to, from + kBattleMomentsWithin);
        const int moment = random.range(from, to);
        const int victim = trial % 2, survivor = 1 - victim;
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": player " << victim + 1 << " vanishes in the "
                                        << kPhaseCases[phase].name << " at frame " << moment);
        Match m;
        while (m.frames() < moment) m.frame();
        const bool metOpponent = m.side(survivor).client().players().size() == 2;
        const bool hadResult = m.resultShown(survivor);
        const bool carriesOn = victim == 0 && (phase == Banner || phase == Battle) && !hadResult;
        m.kill(victim);
        if (phase != Menu) m.standStill(survivor);
        for (int i = 0; i < kSettleFrames; ++i) m.frame();
        if (phase == Battle && victim == 1) {
            // The battle goes on, the master told how long the client's seat is kept still.
            ASSERT_TRUE(m.side(survivor).started(kDuelBattleScene)) << m.side(survivor).engine->activeSceneName();
            const InitializeGame& game = *m.side(survivor).scene().findObjectOfType<InitializeGame>();
            EXPECT_TRUE(game.opponentAway());
            ASSERT_TRUE(game.opponentAwayText && game.opponentAwayText->object().activeInHierarchy());
            EXPECT_EQ(game.opponentAwayText->text, "Opponent reconnecting\u2026 26 s");
        }
        if (carriesOn) {
            // The client is the battle's authority now, told how long the master's seat is kept still.
            ASSERT_TRUE(m.side(survivor).started(kDuelBattleScene)) << m.side(survivor).engine->activeSceneName();
            EXPECT_TRUE(m.side(survivor).client().isMasterClient());
            const InitializeGame& game = *m.side(survivor).scene().findObjectOfType<InitializeGame>();
            EXPECT_TRUE(game.opponentAway());
            ASSERT_TRUE(game.opponentAwayText && game.opponentAwayText->object().activeInHierarchy());
            EXPECT_EQ(game.opponentAwayText->text, "Opponent reconnecting\u2026 26 s");
        }
        for (int i = 0; i < kGraceFrames; ++i) m.frame();

        EngineSide& left = m.side(survivor);
        if (hadResult) {
            EXPECT_TRUE(m.resultShown(survivor));
        } else if (carriesOn) {
            // Past the grace it plays on alone, told the other has left.
            ASSERT_TRUE(left.started(kDuelBattleScene)) << left.engine->activeSceneName();
            const InitializeGame& game = *left.scene().findObjectOfType<InitializeGame>();
            EXPECT_FALSE(game.opponentAway());
            if (!m.resultShown(survivor)) {
                ASSERT_TRUE(game.opponentAwayText && game.opponentAwayText->object().activeInHierarchy());
                EXPECT_EQ(game.opponentAwayText->text, MainMenu::kOpponentLeftBattle);
            }
        } else if (metOpponent) {
            ASSERT_TRUE(left.started(kDuelMenuScene)) << left.engine->activeSceneName();
            const MainMenu& menu = *left.scene().findObjectOfType<MainMenu>();
            EXPECT_EQ(menu.statusLabel->text, kPhaseCases[phase].notice);
            EXPECT_EQ(menu.breakOffReason(), MainMenu::kReasonOpponentLeft);
        } else {
            // Nobody had come yet: still waiting for an opponent, or back in the menu, told of nobody leaving.
            EXPECT_TRUE(left.started(kDuelMenuScene) || left.started(kDuelLobbyScene)) << left.engine->activeSceneName();
            EXPECT_EQ(left.client().players().size(), left.client().inRoom() ? 1u : 0u);
            if (const MainMenu* menu = left.scene().findObjectOfType<MainMenu>()) {
                EXPECT_EQ(menu->breakOffReason(), "");
            }
        }
    }
}

TEST(OpponentVanishes, TheRoomServerGoingAwayMidMatchSaysSoAndTakesBothToTheMenu) {
    Match m;
    while (!(m.castle(0) && m.castle(0)->gameUI && m.castle(1) && m.castle(1)->gameUI)) m.frame();
    for (int i = 0; i < 10 * kFramesPerSecond; ++i) m.frame();
    m.standStill(0);
    m.standStill(1);
    m.duel.hub().shutDown();
    for (int i = 0; i < kSettleFrames; ++i) m.frame();
    for (int i = 0; i < 2; ++i) {
        EngineSide& side = m.side(i);
        ASSERT_TRUE(side.started(kDuelMenuScene)) << side.engine->activeSceneName();
        const MainMenu& menu = *side.scene().findObjectOfType<MainMenu>();
        EXPECT_EQ(menu.statusLabel->text, MainMenu::kLost);
        EXPECT_EQ(menu.breakOffReason(), MainMenu::kReasonConnectionLost);
        EXPECT_TRUE(menu.mainUI->activeInHierarchy());
        EXPECT_EQ(DuelShared::of(*side.engine).localCastle(), nullptr);
    }
}

// The master's game gone the moment the second player joined, before it could
// take both to the battle: the second, in the waiting room with a castle on the
// client's side, goes back to the menu, is told why, and its next room is its
// own, as master.
TEST(OpponentVanishes, BeforeTheBattleTheOneLeftInTheWaitingRoomIsBackInTheMenuAndHostsTheNext) {
    TwoEngines duel;
    for (auto [side, name] : {std::pair{&duel.master, "Ann"}, std::pair{&duel.client, "Bob"}}) {
        side->store->setString(MainMenu::kNameKey, name);
        ASSERT_TRUE(side->engine->loadSceneNow(kDuelMenuScene));
    }
    duel.frame();
    clickElement(duel.master, MainMenu::kBattleButton);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelLobbyScene); }));
    EngineSide& bob = duel.client;
    const auto bobFrame = [&] {
        duel.hub().advance(kStep);
        bob.engine->frame(kStep);
    };
    const auto bobAlone = [&](const std::function<bool()>& done) {
        for (int i = 0; i < kSettleFrames && !done(); ++i) bobFrame();
        return done();
    };
    clickElement(bob, MainMenu::kBattleButton);
    ASSERT_TRUE(bobAlone([&] { return bob.started(kDuelLobbyScene) && DuelShared::of(*bob.engine).localCastle(); }));
    duel.master.engine.reset();

    ASSERT_TRUE(bobAlone([&] { return bob.started(kDuelMenuScene); })) << bob.engine->activeSceneName();
    bobFrame();  // the menu's start
    EXPECT_EQ(bob.scene().findObjectOfType<MainMenu>()->statusLabel->text, MainMenu::kOpponentLeftWaitingRoom);
    EXPECT_FALSE(bob.client().inRoom());
    EXPECT_EQ(DuelShared::of(*bob.engine).localCastle(), nullptr);
    clickElement(bob, MainMenu::kBattleButton);
    ASSERT_TRUE(bobAlone([&] { return bob.started(kDuelLobbyScene) && DuelShared::of(*bob.engine).localCastle(); }));
    EXPECT_TRUE(bob.client().isMasterClient());
    const kf::Prefab& castle = *bob.engine->templates().find(kDuelCastleTemplate);
    EXPECT_FLOAT_EQ(DuelShared::of(*bob.engine).localCastle()->object().transform().position().x,
                    castle.root().transform().localPosition().x);
}

}  // namespace
}  // namespace keepfall::duel::test
