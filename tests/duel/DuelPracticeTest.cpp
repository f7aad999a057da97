// Practice from the duel menu: a person's clicks on PRACTICE and a level start
// a duel against the built-in player in this process, with no room service,
// to the result panel and back to the menu on the person's own client.
#include <gtest/gtest.h>

#include "content/GameEngine.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelPractice.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/MainMenu.h"
#include "duel/PracticeMenu.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/localserver/LoopbackHub.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace keepfall::duel::test {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMeetFrames = 20 * 60;         // the search, the waiting room and the load
constexpr int kBattleFrames = 20 * 60 * 60;  // the built-in player takes a castle nobody defends well within this

// One person's game in the duel menu, its own room service a server of its own that nobody should reach.
class Practice : public ::testing::Test {
protected:
    explicit Practice(bool touch = false) {
        auto store = std::make_shared<kf::MemoryStore>();
        store->setString(MainMenu::kNameKey, "Ann");
        GameOptions options;
        options.store = store;
        options.networkClient = std::make_unique<kf::net::NetworkClient>(service_.makeTransport());
        options.touchScreen = touch;
        engine_ = makeGameEngine(std::move(options));
        engine_->setInputSource(&input_);
        online_ = &client();
        engine_->loadSceneNow(kDuelMenuScene);
        frames(2);
    }

    kf::net::NetworkClient& client() { return kf::NetworkSystem::of(*engine_)->client(); }
    DuelPractice& practice() { return *DuelPractice::of(*engine_); }
    bool shown(const std::string& name) {
        const kf::Object* o = engine_->scene().find(name);
        return o && o->activeInHierarchy();
    }
    void click(kf::Object* element) {
        const auto point = element ? kf::interfacePoint(*element) : std::nullopt;
        ASSERT_TRUE(point) << "nothing to click";
        const std::uint64_t frame = engine_->clock().frameCount + 1;
        input_.at(frame, kf::ScriptedInput::mouseMove(*point));
        input_.at(frame, kf::ScriptedInput::mouseDown(*point));
        input_.at(frame + 1, kf::ScriptedInput::mouseUp(*point));
        frames(3);
    }
    void click(const std::string& name) { click(engine_->scene().find(name)); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void frame() {
        service_.advance(kStep);
        engine_->frame(kStep);
    }
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }
    const CastleMultiplayer* ownCastle() { return DuelShared::of(*engine_).localCastle(); }
    bool inMenu() { return engine_->activeSceneName() == kDuelMenuScene && shown(MainMenu::kBattleButton); }
    void startPractice(DuelLevel level) {
        click(PracticeMenu::kPracticeButton);
        click(PracticeMenu::levelButton(level));
        ASSERT_TRUE(stepUntil([&] { return ownCastle() && ownCastle()->gameUI; }, kMeetFrames));
    }
    // Back in the menu on the person's own client, with nothing of the practice left.
    void expectPracticeGone() {
        EXPECT_FALSE(practice().active());
        EXPECT_EQ(practice().opponent(), nullptr);
        EXPECT_EQ(&client(), online_);
        EXPECT_EQ(ownCastle(), nullptr);
        EXPECT_EQ(engine_->scene().findObjectOfType<CastleMultiplayer>(), nullptr);
        EXPECT_EQ(service_.core().peerCount(), 0u);  // the practice never touched the service
    }

    kf::net::LoopbackHub service_;  // first: it outlives the person's client
    kf::ScriptedInput input_;
    std::unique_ptr<kf::Engine> engine_;
    kf::net::NetworkClient* online_ = nullptr;
};

TEST_F(Practice, AChosenLevelPlaysADuelToItsResultWithoutTheServiceAndReturnsToTheMenu) {
    click(PracticeMenu::kPracticeButton);
    ASSERT_TRUE(shown(PracticeMenu::kLevelPanel));
    EXPECT_FALSE(shown(MainMenu::kBattleButton));
    click(PracticeMenu::levelButton(DuelLevel::Hard));

    ASSERT_TRUE(stepUntil([&] { return ownCastle() && ownCastle()->gameUI; }, kMeetFrames));
    ASSERT_TRUE(practice().active());
    EXPECT_NE(&client(), online_);
    EXPECT_TRUE(client().isMasterClient());
    ASSERT_EQ(client().players().size(), 2u);
    EXPECT_EQ(client().players()[1].nickname, "Bot (Hard)");

    // Nobody defends: the built-in player's units take the castle.
    ASSERT_TRUE(stepUntil([&] { return ownCastle()->battleEnded; }, kBattleFrames));
    const GameUI& ui = *ownCastle()->gameUI;
    frames(int(0.7 / kStep));  // the panel's buttons take presses after their first moment
    ASSERT_TRUE(ui.battleResultPanel->activeInHierarchy());
    EXPECT_EQ(ui.battleResultTitle->get<kf::ui::Text>()->text, "DEFEAT");
    click(ui.battleResultPanel->getInChildren<kf::ui::Button>() ? &ui.battleResultPanel->getInChildren<kf::ui::Button>()->object()
                                                                : nullptr);

    ASSERT_TRUE(stepUntil([&] { return inMenu(); }, kMeetFrames));
    frames(2);
    expectPracticeGone();

    // The service is the menu's again: BATTLE reaches it.
    click(MainMenu::kBattleButton);
    EXPECT_TRUE(stepUntil([&] { return client().state() == kf::net::ConnectionState::InRoom; }, kMeetFrames));
}

class PracticeOnTouch : public Practice {
protected:
    PracticeOnTouch() : Practice(true) {}
};

// A surrender goes to the menu still in the practice's room: its castles go
// with the practice all the same, and the next search makes a castle anew.
TEST_F(PracticeOnTouch, ASurrenderEndsThePracticeAndTheNextSearchStartsClean) {
    startPractice(DuelLevel::Easy);
    frames(200);  // past the start banner, which hides the touch buttons
    click("Surrender button");
    click("Surrender question yes");
    ASSERT_TRUE(stepUntil([&] { return inMenu(); }, kMeetFrames));
    frames(2);
    expectPracticeGone();

    startPractice(DuelLevel::Normal);
    EXPECT_EQ(client().players()[1].nickname, "Bot (Normal)");
}

TEST_F(Practice, BackLeavesTheLevelChoiceForTheMenu) {
    click(PracticeMenu::kPracticeButton);
    click(PracticeMenu::kBackButton);
    EXPECT_FALSE(shown(PracticeMenu::kLevelPanel));
    EXPECT_TRUE(shown(MainMenu::kBattleButton));
    EXPECT_FALSE(practice().active());
}

}  // namespace
}  // namespace keepfall::duel::test
