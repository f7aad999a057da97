// The duel menu and the waiting room as two players live them: the name, the
// search, the room's first player as master, the second following the scene
// sync, a full room, leaving, a service that cannot be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelCastle.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/InitializeGame.h"
#include "duel/MainMenu.h"
#include "platform/core/Camera.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/duel/support/MenuInput.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using keepfall::test::EngineSide;
using keepfall::test::TwoEngines;

// A room server nobody can reach: every attempt fails.
class UnreachableTransport final : public kf::net::Transport {
public:
    // Nothing fails inside the call itself. The attempt is only noted here, and the failure is
    // reported by the next service(), so the client learns of it as an event.
    void connect(const std::string&, std::uint16_t) override { failed_ = true; }
    void disconnect() override {}
    void send(kf::proto::Channel, std::span<const std::uint8_t>) override {}
    void flush() override {}
    kf::net::TransportTraffic traffic() const override { return {}; }
    // Turns one noted attempt into one Disconnected event. The flag is cleared before the event is
    // pushed, so later calls add nothing until connect() is called again; otherwise a single
    // attempt would report a new failure on every call.
    void service(std::vector<kf::net::TransportEvent>& events) override {
        if (!failed_) return;
        failed_ = false;
        kf::net::TransportEvent down;
        down.kind = kf::net::TransportEvent::Kind::Disconnected;
        down.cause = kf::net::DisconnectCause::ConnectFailed;
        events.push_back(down);
    }

private:
    // True from a connect() until service() has reported its failure.
    bool failed_ = false;
};

// Counts one player's failed random joins while it lives.
struct JoinFailures final : kf::net::NetworkListener {
    // The client is handed this very object as its listener, so the object has to stay where it is
    // until the destructor takes it off again.
    explicit JoinFailures(kf::net::NetworkClient& c) : client(c) { client.addListener(*this); }
    ~JoinFailures() override { client.removeListener(*this); }
    // A copy would skip the addListener call above yet still run removeListener when it dies, so
    // copying is ruled out.
    JoinFailures(const JoinFailures&) = delete;
    JoinFailures& operator=(const JoinFailures&) = delete;
    void onJoinRandomFailed() override { ++count; }

    // Has to outlive this object, since the destructor calls it. In the tests the counters are
    // locals and the clients belong to the fixture, so the counters go first.
    kf::net::NetworkClient& client;
    int count = 0;
};

// Two engines, built afresh for each test, and helpers that look things up by type or name in
// whatever scene a side is in at that moment. No pointer into a scene is kept here, so the helpers
// still work after a scene change.
class DuelMenu : public ::testing::Test {
protected:
    // Only for a side whose menu scene is loaded: the search result is dereferenced without a
    // check.
    static MainMenu& menu(const EngineSide& side) { return *side.scene().findObjectOfType<MainMenu>(); }
    static std::string status(const EngineSide& side) { return menu(side).statusLabel->text; }
    // False for a name the scene does not have, as well as for an object that is inactive itself
    // or through a parent. An expectation of false therefore also holds when the name is misspelt.
    static bool shown(const EngineSide& side, const std::string& name) {
        const kf::Object* o = side.scene().find(name);
        return o && o->activeInHierarchy();
    }
    static std::string text(const EngineSide& side, const std::string& name) {
        return side.scene().find(name)->get<kf::ui::Text>()->text;
    }
    // Being in the battle scene is not enough: the side's own castle must be registered and have
    // its interface too. The tests wait on all three before they read castles or banners.
    static bool inBattle(const EngineSide& side) {
        const CastleMultiplayer* own = DuelShared::of(*side.engine).localCastle();
        return side.started(kDuelBattleScene) && own && own->gameUI;
    }

    void openMenu(EngineSide& side, const std::string& name) {
        // The name has to be in the store before the scene loads, because the menu then skips its
        // name screen and the tests can press the battle button straight away.
        side.store->setString(MainMenu::kNameKey, name);
        ASSERT_TRUE(side.engine->loadSceneNow(kDuelMenuScene));
        duel.frame();
    }
    // The first player searches and waits alone in the waiting room.
    void firstPlayerWaits() {
        openMenu(duel.master, "Ann");
        clickElement(duel.master, MainMenu::kBattleButton);
        // No other player has searched yet, so there is no room to join and the search ends in a
        // room this player makes.
        ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelLobbyScene); }));
    }

    TwoEngines duel;
};

TEST_F(DuelMenu, AnEmptyNameIsRefusedAndANameOfSpacesIsKeptAndUsed) {
    // Loaded directly and not through openMenu, which would store a name and so skip the screen
    // under test.
    ASSERT_TRUE(duel.master.engine->loadSceneNow(kDuelMenuScene));
    duel.frame();
    ASSERT_TRUE(shown(duel.master, "Name screen"));
    clickElement(duel.master, "Confirm name");
    duel.frames(3);
    EXPECT_TRUE(shown(duel.master, "Name screen"));
    EXPECT_EQ(duel.master.store->getString(MainMenu::kNameKey), "");

    clickElement(duel.master, "Name input");
    duel.frames(2);
    typeText(duel.master, "   ");
    duel.frames(1);
    // Checked before confirming, so that a fault in the typing is not mistaken for a refused name.
    ASSERT_EQ(menu(duel.master).nameInput->text(), "   ");
    clickElement(duel.master, "Confirm name");
    duel.frames(3);
    EXPECT_FALSE(shown(duel.master, "Name screen"));
    // Three spaces go in and the same three are expected in the store, on the label and as the
    // nickname: the name is neither trimmed nor treated as empty.
    EXPECT_EQ(duel.master.store->getString(MainMenu::kNameKey), "   ");
    EXPECT_EQ(text(duel.master, "Name label"), "   ");
    EXPECT_EQ(duel.master.client().nickname(), "   ");
}

TEST_F(DuelMenu, AStoredNameSkipsTheNameScreenAndBackLeadsToLevelSelect) {
    openMenu(duel.master, "Ann");
    EXPECT_FALSE(shown(duel.master, "Name screen"));
    EXPECT_TRUE(shown(duel.master, "Main UI"));
    EXPECT_EQ(text(duel.master, "Name label"), "Ann");
    EXPECT_EQ(duel.master.client().nickname(), "Ann");
    clickElement(duel.master, "Back button");
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(MainMenu::kLevelSelect); }));
}

TEST_F(DuelMenu, TheFirstPlayerMakesTheRoomAndTheSecondFollowsItToTheBattle) {
    openMenu(duel.master, "Ann");
    openMenu(duel.client, "Bob");
    clickElement(duel.master, MainMenu::kBattleButton);
    duel.frames(2);
    // The first search has no connection yet, so the menu says it is connecting. A search made
    // while still connected shows kSearching instead, as the test of leaving the waiting room
    // checks.
    EXPECT_EQ(status(duel.master), MainMenu::kConnecting);
    EXPECT_FALSE(shown(duel.master, "Main UI"));
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelLobbyScene); }));
    EXPECT_TRUE(duel.master.client().isMasterClient());
    EXPECT_EQ(duel.master.client().players().size(), 1u);
    EXPECT_EQ(text(duel.master, "Player name"), "Ann");
    // The master's castle stands at the template's own place, turned half round.
    const kf::Prefab& castle = *duel.master.engine->templates().find(kDuelCastleTemplate);
    // Read from the template and not written as a number, so the test still holds if the castle is
    // moved there. The second player's castle is expected at the mirrored place: a template x of
    // 30 would give 30 and -30.
    const float x = castle.root().transform().localPosition().x;
    ASSERT_NE(DuelShared::of(*duel.master.engine).localCastle(), nullptr);
    EXPECT_FLOAT_EQ(DuelShared::of(*duel.master.engine).localCastle()->object().transform().position().x, x);

    kf::test::LogCapture log;
    clickElement(duel.client, MainMenu::kBattleButton);
    // Only the second player has pressed anything since the first began to wait, so the master
    // must reach the battle without further input.
    ASSERT_TRUE(duel.stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));
    EXPECT_FALSE(duel.client.client().isMasterClient());
    EXPECT_FLOAT_EQ(DuelShared::of(*duel.client.engine).localCastle()->object().transform().position().x, -x);
    EXPECT_THAT(log.text(), ::testing::HasSubstr("Second player entered (Bob)"));
    // Both names on both banners, each side's own first.
    for (auto [side, own, other] : {std::tuple{&duel.master, "Ann", "Bob"}, std::tuple{&duel.client, "Bob", "Ann"}}) {
        const InitializeGame& game = *side->scene().findObjectOfType<InitializeGame>();
        // Stops the test before the loop indexes the labels. Each name is expected in two labels,
        // one for each banner.
        ASSERT_EQ(game.localPlayerName.size(), 2u);
        for (std::size_t i = 0; i < game.localPlayerName.size(); ++i) {
            EXPECT_EQ(game.localPlayerName[i]->text, own);
            EXPECT_EQ(game.enemyPlayerName[i]->text, other);
        }
    }
}

// Both press BATTLE in the same frame: both random joins fail before either
// room exists, and the later create is seated in the earlier creator's room.
TEST_F(DuelMenu, TwoPlayersWhoPressBattleTogetherMeetInOneRoomAndGoToTheBattle) {
    openMenu(duel.master, "Ann");
    openMenu(duel.client, "Bob");
    // Both counters are listening before either button is pressed, so no early failure is missed.
    JoinFailures masterFailed(duel.master.client());
    JoinFailures clientFailed(duel.client.client());
    clickElement(duel.master, MainMenu::kBattleButton);
    clickElement(duel.client, MainMenu::kBattleButton);
    ASSERT_TRUE(duel.stepUntil([&] {
        return duel.master.client().players().size() == 2 && duel.client.client().players().size() == 2;
    }));
    // The worst order really happened: neither search found a room to join.
    EXPECT_EQ(masterFailed.count, 1);
    EXPECT_EQ(clientFailed.count, 1);
    EXPECT_EQ(duel.master.client().roomName(), duel.client.client().roomName());

    ASSERT_TRUE(duel.stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));
    // Who created first is master and has the template's own castle place; the other the mirrored one.
    EngineSide& master = duel.master.client().isMasterClient() ? duel.master : duel.client;
    EngineSide& second = &master == &duel.master ? duel.client : duel.master;
    EXPECT_FALSE(second.client().isMasterClient());
    const float x = master.engine->templates().find(kDuelCastleTemplate)->root().transform().localPosition().x;
    EXPECT_FLOAT_EQ(DuelShared::of(*master.engine).localCastle()->object().transform().position().x, x);
    EXPECT_FLOAT_EQ(DuelShared::of(*second.engine).localCastle()->object().transform().position().x, -x);
    EXPECT_EQ(master.scene().findObjectsOfType<CastleMultiplayer>().size(), 2u);
}

TEST_F(DuelMenu, AThirdPlayerNeverJoinsAFullRoomAndWaitsInARoomOfItsOwn) {
    firstPlayerWaits();
    openMenu(duel.client, "Bob");
    clickElement(duel.client, MainMenu::kBattleButton);
    ASSERT_TRUE(duel.stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));

    // Built on the fixture's hub, so it deals with the same room service as the two players
    // already in battle.
    EngineSide third(duel.hub(), 9, {});
    third.store->setString(MainMenu::kNameKey, "Cid");
    ASSERT_TRUE(third.engine->loadSceneNow(kDuelMenuScene));
    third.engine->frame(TwoEngines::kStep);
    clickElement(third, MainMenu::kBattleButton);
    const bool waiting = duel.stepUntil([&] {
        // The fixture steps only its own two engines, so the condition also advances the third by
        // one frame each time it is evaluated. Without this the third player would never get
        // anywhere.
        third.engine->frame(TwoEngines::kStep);
        return third.started(kDuelLobbyScene);
    });
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(third.client().isMasterClient());
    EXPECT_EQ(third.client().players().size(), 1u);
    EXPECT_NE(third.client().roomName(), duel.master.client().roomName());
    EXPECT_EQ(duel.master.client().players().size(), 2u);
}

TEST_F(DuelMenu, LeavingTheWaitingRoomReturnsToTheMenuAndTheNextSearchNeedsNoNewConnection) {
    firstPlayerWaits();
    clickElement(duel.master, "Leave button");
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelMenuScene); }));
    EXPECT_TRUE(duel.master.client().isConnected());
    // The castle belonged to the room just left; a pointer kept here would carry it over into the
    // next search.
    EXPECT_EQ(DuelShared::of(*duel.master.engine).localCastle(), nullptr);

    clickElement(duel.master, MainMenu::kBattleButton);
    duel.frames(2);
    EXPECT_EQ(status(duel.master), MainMenu::kSearching);
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.started(kDuelLobbyScene); }));
    // One castle, the new room's own: none is left over from the first wait.
    EXPECT_EQ(duel.master.scene().findObjectsOfType<CastleMultiplayer>().size(), 1u);
}

// The castle comes into the waiting room with its battle camera; the room must
// still be seen through its own camera, drawn last, not from the field's far end.
TEST_F(DuelMenu, TheWaitingRoomIsDrawnThroughItsOwnCameraOverTheCastles) {
    firstPlayerWaits();
    // The scene can have started before the castle is there, and without the castle there would be
    // no second camera to compare with.
    ASSERT_TRUE(duel.stepUntil([&] { return DuelShared::of(*duel.master.engine).localCastle() != nullptr; }));
    const kf::Camera* last = nullptr;
    int castleCameras = 0;
    for (const kf::Camera* camera : duel.master.scene().findObjectsOfType<kf::Camera>()) {
        if (!camera->object().activeInHierarchy()) continue;
        if (camera->object().name() == "Castle camera") ++castleCameras;
        // Keeps the active camera with the greatest depth, and on a tie the later one in the list:
        // depths 0, 1, 1 give the third. Inactive cameras were skipped above because they draw
        // nothing.
        if (!last || camera->depth >= last->depth) last = camera;
    }
    // Proves that the castle's camera is active and competing; without it the check on the main
    // camera would pass for no reason.
    EXPECT_EQ(castleCameras, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->object().name(), "Main Camera");
}

TEST_F(DuelMenu, AServiceThatCannotBeReachedIsSaidAndTheMenuReturns) {
    EngineSide offline(duel.hub(), 5, [](GameOptions& options) {
        // The engine gets a client whose transport fails each attempt, so the failure comes
        // through the ordinary event path and not from a special case in the menu.
        options.networkClient = std::make_unique<kf::net::NetworkClient>(std::make_unique<UnreachableTransport>());
    });
    offline.store->setString(MainMenu::kNameKey, "Ann");
    ASSERT_TRUE(offline.engine->loadSceneNow(kDuelMenuScene));
    offline.engine->frame(TwoEngines::kStep);
    clickElement(offline, MainMenu::kBattleButton);
    for (int i = 0; i < 5; ++i) offline.engine->frame(TwoEngines::kStep);
    EXPECT_EQ(status(offline), MainMenu::kUnreachable);
    EXPECT_TRUE(shown(offline, "Main UI"));
    EXPECT_FALSE(menu(offline).isConnecting);
}

// The menu's room lets the other player hold its one castle and create nothing else:
// a unit it creates itself, or a second castle, never reaches the master and leaves
// its own scene; the master's battle goes on with the castle the room allowed.
TEST_F(DuelMenu, TheMenusRoomRefusesWhatTheOtherPlayerMayNotCreate) {
    firstPlayerWaits();
    openMenu(duel.client, "Bob");
    clickElement(duel.client, MainMenu::kBattleButton);
    ASSERT_TRUE(duel.stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));
    // Noted before anything is forged, so that the end of the test can tell the permitted castle
    // from the refused one.
    const kf::net::NetworkId castle =
        DuelShared::of(*duel.client.engine).localCastle()->object().get<kf::NetworkView>()->networkId();
    std::vector<kf::net::NetworkId> forged;
    for (const char* name : {"Duel Heavy Tank", kDuelCastleTemplate}) {
        const kf::Object* copy = duel.client.network().instantiate(name, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
        ASSERT_NE(copy, nullptr) << name;
        // The id is taken at once, because the copy is expected to be destroyed during the frames
        // below and its pointer must not be used after them.
        forged.push_back(copy->get<kf::NetworkView>()->networkId());
    }
    // Time for the request to reach the master's side and for the refused copies to leave the
    // scene of the player who made them.
    duel.frames(10);
    for (const kf::net::NetworkId id : forged) {
        SCOPED_TRACE(id);
        EXPECT_EQ(duel.master.network().find(id), nullptr);
        EXPECT_EQ(duel.client.network().find(id), nullptr);
    }
    // The refusal must hit only the forged objects: the castle the room allowed is still known to
    // both sides.
    EXPECT_NE(duel.master.network().find(castle), nullptr);
    EXPECT_NE(duel.client.network().find(castle), nullptr);
    EXPECT_TRUE(inBattle(duel.master));
}

}  // namespace
}  // namespace keepfall::duel::test
