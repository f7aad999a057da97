// Playing a friend through the duel menu: one player opens a private room and
// reads its code in the waiting room, the other types it and both go to the
// battle; a wrong, short, full or expired code is said and the menu returns; a
// random search beside a private room never lands in it.
#include <gtest/gtest.h>

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/FriendMenu.h"
#include "duel/Lobby.h"
#include "duel/MainMenu.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/core/room/RoomCoreConfig.h"
#include "tests/duel/support/MenuInput.h"

namespace keepfall::duel::test {
namespace {

using keepfall::test::EngineSide;
using keepfall::test::TwoEngines;

class FriendRoom : public ::testing::Test {
protected:
    static std::string status(const EngineSide& side) {
        return side.scene().findObjectOfType<MainMenu>()->statusLabel->text;
    }
    static bool shown(const EngineSide& side, const std::string& name) {
        const kf::Object* o = side.scene().find(name);
        return o && o->activeInHierarchy();
    }
    static bool inBattle(const EngineSide& side) {
        const CastleMultiplayer* own = DuelShared::of(*side.engine).localCastle();
        return side.started(kDuelBattleScene) && own && own->gameUI;
    }
    // One frame of the three engines, the room server's clock with them.
    void frame() {
        duel.frame();
        third.engine->frame(TwoEngines::kStep);
    }
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < TwoEngines::kFrameLimit && !done(); ++i) frame();
        return done();
    }

    void openMenu(EngineSide& side, const std::string& name) {
        side.store->setString(MainMenu::kNameKey, name);
        ASSERT_TRUE(side.engine->loadSceneNow(kDuelMenuScene));
        frame();
    }
    void openFriendPanel(EngineSide& side) {
        clickElement(side, FriendMenu::kFriendButton);
        ASSERT_TRUE(stepUntil([&] { return shown(side, FriendMenu::kFriendPanel); }));
        frame();
    }
    // The master opens a private room and waits in it; the code its waiting room shows.
    std::string masterOpensARoom() {
        openMenu(duel.master, "Ann");
        openFriendPanel(duel.master);
        clickElement(duel.master, FriendMenu::kCreateButton);
        if (!stepUntil([&] { return duel.master.started(kDuelLobbyScene); })) return {};
        frame();
        const std::string shownCode = duel.master.scene().find("Room code")->get<kf::ui::Text>()->text;
        const std::string code = duel.master.client().roomName();
        EXPECT_EQ(shownCode, Lobby::kRoomCodeCaption + code);
        EXPECT_EQ(code.size(), 6u);
        return code;
    }
    // Typed into the focused code field (the panel focuses it on show), then Return.
    void typeCode(EngineSide& side, const std::string& code) {
        openFriendPanel(side);
        ASSERT_TRUE(side.scene().find(FriendMenu::kCodeInput)->get<kf::ui::InputField>()->focused());
        typeText(side, code);
        frame();
        side.input.next(kf::ScriptedInput::keyDown(kf::Key::Return));
        frame();
        side.input.next(kf::ScriptedInput::keyUp(kf::Key::Return));
    }

    TwoEngines duel;
    EngineSide third{duel.hub(), 9, {}};
};

TEST_F(FriendRoom, TheCodeTheWaitingRoomShowsTakesTheFriendToTheBattleAsClient) {
    const std::string code = masterOpensARoom();
    EXPECT_TRUE(duel.master.client().isMasterClient());

    openMenu(duel.client, "Bob");
    // Read out and typed again: small letters are the typist's.
    std::string typed = code;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    typeCode(duel.client, typed);
    ASSERT_TRUE(stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));
    EXPECT_TRUE(duel.master.client().isMasterClient());
    EXPECT_FALSE(duel.client.client().isMasterClient());
    EXPECT_EQ(duel.client.client().roomName(), code);
}

// A code is read out in parts and typed with spaces: a space takes no place
// of the 6, so the whole code goes in, raised, and takes the friend there.
TEST_F(FriendRoom, ACodeTypedInPartsWithSpacesGoesInWholeAndTakesTheFriendThere) {
    const std::string code = masterOpensARoom();
    openMenu(duel.client, "Bob");
    std::string typed = " " + code.substr(0, 3) + " " + code.substr(3) + " ";
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    openFriendPanel(duel.client);
    const kf::ui::InputField& field = *duel.client.scene().find(FriendMenu::kCodeInput)->get<kf::ui::InputField>();
    // One character a frame, as a person types, and then all at once.
    for (const char c : typed) {
        typeText(duel.client, std::string(1, c));
        frame();
    }
    EXPECT_EQ(field.text(), code);
    EXPECT_FALSE(field.refusedTyping());
    for (std::size_t i = 0; i < code.size(); ++i) {
        duel.client.input.next(kf::ScriptedInput::keyDown(kf::Key::Backspace));
        frame();
        duel.client.input.next(kf::ScriptedInput::keyUp(kf::Key::Backspace));
        frame();
    }
    ASSERT_EQ(field.text(), "");
    typeText(duel.client, typed);
    frame();
    EXPECT_EQ(field.text(), code);
    EXPECT_FALSE(field.refusedTyping());
    duel.client.input.next(kf::ScriptedInput::keyDown(kf::Key::Return));
    frame();
    duel.client.input.next(kf::ScriptedInput::keyUp(kf::Key::Return));
    ASSERT_TRUE(stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));
    EXPECT_EQ(duel.client.client().roomName(), code);
}

TEST_F(FriendRoom, AWrongShortFullOrExpiredCodeIsSaidAndTheMenuReturns) {
    const std::string code = masterOpensARoom();
    std::string wrong = code;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';

    openMenu(third, "Cid");
    typeCode(third, "K7M");
    frame();
    EXPECT_EQ(status(third), FriendMenu::kCodeLength);
    EXPECT_TRUE(shown(third, FriendMenu::kFriendPanel));  // still there to type the rest

    clickElement(third, FriendMenu::kBackButton);
    ASSERT_TRUE(stepUntil([&] { return shown(third, "Main UI"); }));
    typeCode(third, wrong);
    ASSERT_TRUE(stepUntil([&] { return status(third) == FriendMenu::kNoSuchRoom; }));
    EXPECT_TRUE(shown(third, "Main UI"));
    EXPECT_FALSE(shown(third, FriendMenu::kFriendPanel));

    openMenu(duel.client, "Bob");
    typeCode(duel.client, code);
    ASSERT_TRUE(stepUntil([&] { return inBattle(duel.master) && inBattle(duel.client); }));
    typeCode(third, code);
    ASSERT_TRUE(stepUntil([&] { return status(third) == FriendMenu::kRoomFull; }));
    EXPECT_TRUE(shown(third, "Main UI"));
    EXPECT_FALSE(third.client().inRoom());
}

TEST_F(FriendRoom, ARoomNobodyJoinedInTenMinutesClosesAndItsCodeHasExpired) {
    const std::string code = masterOpensARoom();
    ASSERT_TRUE(duel.master.started(kDuelLobbyScene));
    duel.hub().advance(double(kf::server::RoomCoreConfig{}.privateRooms.lifetimeMs) / 1000.0);
    ASSERT_TRUE(stepUntil([&] { return duel.master.started(kDuelMenuScene); }));
    frame();
    EXPECT_EQ(status(duel.master), FriendMenu::kNobodyCame);
    EXPECT_TRUE(shown(duel.master, "Main UI"));
    EXPECT_FALSE(DuelShared::of(*duel.master.engine).LocalCastle);

    openMenu(duel.client, "Bob");
    typeCode(duel.client, code);
    ASSERT_TRUE(stepUntil([&] { return status(duel.client) == FriendMenu::kExpired; }));
    EXPECT_TRUE(shown(duel.client, "Main UI"));
}

TEST_F(FriendRoom, ARandomSearchBesideAPrivateRoomWaitsInARoomOfItsOwn) {
    const std::string code = masterOpensARoom();
    openMenu(duel.client, "Bob");
    clickElement(duel.client, MainMenu::kBattleButton);
    ASSERT_TRUE(stepUntil([&] { return duel.client.started(kDuelLobbyScene); }));
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_TRUE(duel.client.client().isMasterClient());
    EXPECT_NE(duel.client.client().roomName(), code);
    EXPECT_EQ(duel.client.client().players().size(), 1u);
    EXPECT_EQ(duel.master.client().players().size(), 1u);
    EXPECT_TRUE(duel.master.started(kDuelLobbyScene));
}

}  // namespace
}  // namespace keepfall::duel::test
