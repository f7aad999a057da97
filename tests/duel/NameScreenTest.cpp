// The duel menu's name screen as a person types into it: the field has the
// keys from the first frame, Return enters the name, the limit shows and holds
// visibly, and "Change name" brings the screen back to rewrite the stored name.
#include <string>

#include <gtest/gtest.h>

#include "content/duel/DuelMenuScene.h"
#include "duel/DuelBot.h"
#include "duel/MainMenu.h"
#include "platform/core/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/duel/support/MenuInput.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {
namespace {

using keepfall::test::EngineSide;
using keepfall::test::TwoEngines;

class NameScreen : public ::testing::Test {
protected:
    void openMenu(const std::string& storedName) {
        player.store->setString(MainMenu::kNameKey, storedName);
        ASSERT_TRUE(player.engine->loadSceneNow(kDuelMenuScene));
        duel.frame();
    }
    MainMenu& menu() const { return *player.scene().findObjectOfType<MainMenu>(); }
    kf::ui::InputField& field() const { return *menu().nameInput; }
    bool screenShown() const { return menu().nameScreen->activeInHierarchy(); }
    const kf::ui::Text& count() const { return *field().object().findChild("Count")->get<kf::ui::Text>(); }
    void type(const std::string& text) {
        typeText(player, text);
        duel.frame();
    }
    void press(kf::Key key) {
        player.input.next(kf::ScriptedInput::keyDown(key));
        duel.frame();
        player.input.next(kf::ScriptedInput::keyUp(key));
        duel.frame();
    }
    // What a name entered ends in: kept, shown, and the name the opponent sees.
    void expectNameIs(const std::string& name) {
        EXPECT_FALSE(screenShown());
        EXPECT_EQ(player.store->getString(MainMenu::kNameKey), name);
        EXPECT_EQ(menu().nameLabel->text, name);
        EXPECT_EQ(player.client().nickname(), name);
    }

    TwoEngines duel;
    EngineSide& player = duel.master;
};

TEST_F(NameScreen, TypingBeforeAnyClickGoesToTheFieldAndReturnEntersTheName) {
    openMenu("");
    ASSERT_TRUE(screenShown());
    type("A");  // the first frame after the screen came
    EXPECT_EQ(field().text(), "A");
    EXPECT_TRUE(field().focused());
    press(kf::Key::Backspace);
    press(kf::Key::Return);  // nothing typed: refused, and the field keeps the keys
    EXPECT_TRUE(screenShown());
    EXPECT_EQ(player.store->getString(MainMenu::kNameKey), "");
    type("Ann");
    EXPECT_EQ(field().text(), "Ann");
    EXPECT_EQ(count().text, "3/16");
    press(kf::Key::Return);
    expectNameIs("Ann");
}

TEST_F(NameScreen, TypingPastTheLimitIsRefusedAndSaidBesideTheField) {
    openMenu("");
    const std::string sixteen = "Commander Ashfor";
    type(sixteen);
    EXPECT_EQ(count().text, "16/16");
    EXPECT_FALSE(field().refusedTyping());
    EXPECT_EQ(count().colour, field().countColour);
    type("d");
    EXPECT_EQ(field().text(), sixteen);  // refused, not typed over
    EXPECT_TRUE(field().refusedTyping());
    EXPECT_EQ(count().colour, field().refusedColour);
    press(kf::Key::Backspace);
    EXPECT_EQ(count().text, "15/16");
    EXPECT_FALSE(field().refusedTyping());
    EXPECT_EQ(count().colour, field().countColour);
    type("d");
    press(kf::Key::Return);
    expectNameIs("Commander Ashfod");
}

TEST_F(NameScreen, ChangeNameReopensTheScreenWithTheNameAndReturnRewritesIt) {
    openMenu("Ann");
    ASSERT_FALSE(screenShown());
    clickElement(player, MainMenu::kChangeNameButton);
    duel.frames(2);
    ASSERT_TRUE(screenShown());
    EXPECT_EQ(field().text(), "Ann");
    for (int i = 0; i < 3; ++i) press(kf::Key::Backspace);  // no click on the field first
    EXPECT_EQ(field().text(), "");
    type("Bea");
    press(kf::Key::Return);
    expectNameIs("Bea");

    // The next visit to the menu reads the rewritten name.
    ASSERT_TRUE(player.engine->loadSceneNow(kDuelMenuScene));
    duel.frame();
    EXPECT_FALSE(screenShown());
    EXPECT_EQ(menu().nameLabel->text, "Bea");
}

// The built-in player goes by the name it is given, whatever name the store
// it plays from holds: it changes a stored one through "Change name" as a
// person would, and enters it on an empty screen.
TEST(NameScreenOfTheBuiltInPlayer, TakesItsOwnNameOverTheStoredOne) {
    for (const char* stored : {"", "Old", "Annabel", "Ann"}) {
        SCOPED_TRACE(std::string("stored: ") + stored);
        TwoEngines duel;
        EngineSide& player = duel.master;
        player.store->setString(MainMenu::kNameKey, stored);
        ASSERT_TRUE(player.engine->loadSceneNow(kDuelMenuScene));
        duel.frame();
        const MainMenu& menu = *player.scene().findObjectOfType<MainMenu>();
        DuelBot bot(*player.engine, player.input, DuelBotOptions{"Ann", 1, 1});
        // Up to its press on BATTLE, after which it goes by that name.
        const auto searching = [&] { return !menu.statusLabel->text.empty(); };
        for (int i = 0; i < 200 && !searching(); ++i) {
            bot.think();
            duel.frame();
        }
        ASSERT_TRUE(searching());
        EXPECT_EQ(player.store->getString(MainMenu::kNameKey), "Ann");
        EXPECT_EQ(menu.nameLabel->text, "Ann");
        EXPECT_EQ(player.client().nickname(), "Ann");
    }
}

}  // namespace
}  // namespace keepfall::duel::test
