// The unit shop: entries and their states, purchases, gem awards, and the
// deployment buttons a purchase opens in the same battle.
#include <memory>
#include <string>
#include <vector>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "campaign/Shop.h"
#include "platform/core/Prefab.h"
#include "platform/nav/NavAgent.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace keepfall {
namespace {

using kf::ui::Placement;

// The first three are handed to the shop in build() and come back as the unlock button's colours.
// They differ from one another so that a mixed-up state fails a test. kGrey is not handed over: it
// is what the shop itself gives the entry of a unit not yet unlocked, while unlocked entries are
// white.
const glm::vec4 kUnlocked{0.2f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kUnlockable{0.2f, 0.4f, 1.0f, 1.0f};
const glm::vec4 kLocked{0.8f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kGrey{0.7f, 0.7f, 0.7f, 1.0f};

// A campaign battle with its manager, three unit types and the shop on its start panel.
class ShopTest : public kf::test::EngineFixture {
protected:
    // The templates are made first because build() uses their pointers. The scene builders run
    // only when a scene is loaded, so they read the gemCounts set just before that load.
    ShopTest() {
        engine.provide<kf::KeyValueStore>(store);
        makeTemplates();
        addScene("scene1", [this](kf::Engine& e) { build(e.scene(), true); });
        addScene("no forces", [this](kf::Engine& e) { build(e.scene(), false); });
    }

    // Prices must be set before the load, since build() copies them into the shop. The one frame
    // lets the shop start and fill its entries. The battle is then still behind the start panel
    // with its clock stopped; a test that needs it running calls manager->startGame().
    void startBattle(std::vector<int> prices) {
        gemCounts = std::move(prices);
        load("scene1");
        frames(1);
    }

    // Entries are named after their unit's index, so "1" is the second unit type.
    kf::Object* entry(int unit) const { return shop->buttonPanel->findChild(std::to_string(unit)); }
    glm::vec4 entryColour(int unit) const { return entry(unit)->get<kf::ui::Image>()->colour; }
    void choose(int unit) { entry(unit)->get<kf::ui::Button>()->click(); }
    std::string unlockText() const { return unlockButton->getInChildren<kf::ui::Text>()->text; }
    bool unlockEnabled() const { return unlockButton->get<kf::ui::Button>()->interactable; }
    glm::vec4 unlockColour() const { return unlockButton->get<kf::ui::Image>()->colour; }
    // The click goes through the button rather than calling unlock() directly, so a button that is
    // not interactable stops the purchase as it would for a player.
    void pressUnlock() { unlockButton->get<kf::ui::Button>()->click(); }
    // The hidden state has a text of its own, which keeps an award label that never appeared apart
    // from one that shows "0".
    std::string awardShown() const {
        return shop->gemLabel->activeSelf() ? shop->gemLabel->getInChildren<kf::ui::Text>()->text : "(hidden)";
    }
    // Names come in child order and are unit indices, so the list shows both which units can be
    // deployed and how they are ordered.
    std::vector<std::string> deploymentButtons() {
        std::vector<std::string> names;
        for (kf::Object* b : scene().find("Character buttons")->transform().children()) names.push_back(b->name());
        return names;
    }

    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    std::vector<int> gemCounts;
    // These point into the loaded scene and are set again by build() on each load, so a pointer
    // copied from them before a second startBattle() must not be used after it. The "no forces"
    // scene leaves manager as it was.
    Shop* shop = nullptr;
    Manager* manager = nullptr;
    kf::Object* unlockButton = nullptr;
    kf::Object* price = nullptr;
    kf::ui::Text* gemsLabel = nullptr;
    kf::ui::Text* speedLabel = nullptr;
    Castle* playerCastle = nullptr;
    Castle* enemyCastle = nullptr;

private:
    void makeTemplates() {
        const char* names[] = {"Swordsman", "Archer", "Tank"};
        for (int i = 0; i < 3; ++i) {
            kf::Prefab& unit = engine.templates().add(names[i]);
            auto& stats = unit.root().add<Character>();
            // Damage differs by unit (10, 11 and 12) but speed is the same for all three, so the
            // speed label reads "3.5" whichever unit is chosen.
            stats.damage = 10.0f + float(i);
            unit.root().add<kf::NavAgent>().speed = 3.5f;
            units.push_back(&unit);
        }
        kf::Prefab& deploy = engine.templates().add("Unit button");
        deploy.root().add<kf::ui::RectTransform>();
        deploy.root().add<kf::ui::Image>();
        deploy.root().add<kf::ui::Button>();
        deploy.root().add<kf::ui::Outline>();
        kf::ui::label(deploy.root(), "Text", "", Placement::fill());
        deployButton = &deploy;
        // The tests read an entry's state from these components: the image for its colour, the
        // button for choosing it and the outline for the selection. Unlike the deployment button,
        // it has no text child.
        kf::Prefab& shopEntry = engine.templates().add("Shop entry");
        shopEntry.root().add<kf::ui::RectTransform>();
        shopEntry.root().add<kf::ui::Image>();
        shopEntry.root().add<kf::ui::Button>();
        shopEntry.root().add<kf::ui::Outline>();
        entryTemplate = &shopEntry;
    }

    // Builds the smallest scene the shop can work in. Without forces there is no Manager or
    // CharacterManager, the case in which the shop has to remove itself; everything else is the
    // same, so the missing forces are the only difference.
    void build(kf::Scene& s, bool withForces) {
        kf::Object& canvas = kf::ui::canvas(s, "Canvas");
        kf::Object& startPanel = kf::ui::panel(canvas, "Start panel", Placement::fill());
        startPanel.add<kf::ui::CanvasGroup>();
        kf::ui::element(canvas, "Character buttons", Placement::fill());
        kf::ui::panel(canvas, "Game panel", Placement::fill());
        kf::ui::panel(canvas, "Game over panel", Placement::fill());
        kf::ui::panel(canvas, "Victory panel", Placement::fill());
        if (withForces) {
            kf::Object& managerObject = s.create("Manager");
            manager = &managerObject.add<Manager>();
            auto& forces = managerObject.add<CharacterManager>();
            forces.button = deployButton;
            for (int i = 0; i < 3; ++i) forces.troops.push_back({units[std::size_t(i)], 100 * (i + 1), "unit", {}});
        }
        playerCastle = &s.create("Player keep").add<Castle>();
        playerCastle->object().setTag("Player Castle");
        enemyCastle = &s.create("Enemy keep").add<Castle>();
        enemyCastle->object().setTag("Enemy Castle");

        kf::Object& shopObject = kf::ui::element(canvas, "Unit shop", Placement::fill());
        shop = &shopObject.add<Shop>();
        kf::Object& panel = kf::ui::panel(shopObject, Shop::kPanelName, Placement::fill());
        shop->shopButton = entryTemplate;
        shop->buttonPanel = &kf::ui::element(panel, "Entries", Placement::fill());
        kf::ui::Button& unlock = kf::ui::button(panel, "Unlock", "Unlock unit", Placement::sized({100, 30}));
        // The handler keeps a Ref and tests it before use, so a click that arrives after the shop
        // is destroyed does nothing instead of reaching a dead object.
        unlock.onClick.add([ref = kf::Ref<Shop>(shop)] {
            if (ref) ref->unlock();
        });
        unlockButton = &unlock.object();
        shop->unlockButton = unlockButton;
        price = &kf::ui::panel(panel, "Price", Placement::sized({100, 30}));
        kf::ui::label(*price, "Text", "", Placement::fill());
        shop->unitPrice = price;
        gemsLabel = &kf::ui::label(panel, "Gems", "", Placement::sized({100, 30}));
        shop->gemsLabel = gemsLabel;
        speedLabel = &kf::ui::label(panel, "Speed", "", Placement::sized({100, 30}));
        shop->speedLabel = speedLabel;
        // The award label hangs from the canvas, not from the shop's panel, so it does not depend
        // on that panel being open when the battle ends.
        kf::Object& award = kf::ui::panel(canvas, "Gem award", Placement::sized({100, 30}));
        kf::ui::label(award, "Text", "", Placement::fill());
        shop->gemLabel = &award;
        shop->unitsButton = &kf::ui::button(startPanel, "Units", "Units", Placement::sized({100, 30})).object();
        shop->unlockedColor = kUnlocked;
        shop->unlockableColor = kUnlockable;
        shop->lockedColor = kLocked;
        // One gem per second of battle keeps the sums easy: a defeat pays the gems accrued, at
        // most 20, and a victory pays a flat 50.
        shop->gemAmount = 1.0f;
        shop->maxDefeatGems = 20;
        shop->gemsVictory = 50;
        shop->gemCounts = gemCounts;
    }

    std::vector<const kf::Prefab*> units;
    const kf::Prefab* deployButton = nullptr;
    const kf::Prefab* entryTemplate = nullptr;
};

TEST_F(ShopTest, UnitZeroIsUnlockedWhateverItsPriceAndFlag) {
    // With 500 gems the price of 40 could be paid, so an unlock button that is disabled and reads
    // "Unlocked" can only mean the unit counts as owned, not that it is too dear.
    store->setInt("gems", 500);
    startBattle({40, 30, 60});
    EXPECT_EQ(shop->selected, 0);
    EXPECT_EQ(unlockText(), "Unlocked");
    EXPECT_FALSE(unlockEnabled());
    EXPECT_EQ(unlockColour(), kUnlocked);
    EXPECT_FALSE(price->activeSelf());
    EXPECT_EQ(entryColour(0), glm::vec4(1.0f));
    EXPECT_EQ(entryColour(1), kGrey);
    EXPECT_EQ(store->getInt("unit0"), 0);  // unit 0 needs no flag
}

TEST_F(ShopTest, FreeUnitsAreUnlockedWhenTheShopFirstStarts) {
    // Only a price of zero sets the flag at the start: unit 1 gets it, while unit 2 at 25 gems
    // does not.
    startBattle({0, 0, 25});
    EXPECT_EQ(store->getInt("unit1"), 1);
    EXPECT_EQ(store->getInt("unit2"), 0);
    EXPECT_EQ(entryColour(1), glm::vec4(1.0f));
    choose(1);
    EXPECT_EQ(unlockText(), "Unlocked");
    EXPECT_FALSE(price->activeSelf());
}

TEST_F(ShopTest, ALockedUnitShowsItsPriceAndWhetherTheBalanceCoversIt) {
    // The balance is one gem short of unit 1's price, the nearest case that must still be refused.
    store->setInt("gems", 29);
    startBattle({0, 30, 31});
    EXPECT_EQ(gemsLabel->text, "29");
    choose(1);
    EXPECT_EQ(unlockText(), "Locked");
    EXPECT_FALSE(unlockEnabled());
    EXPECT_EQ(unlockColour(), kLocked);
    EXPECT_TRUE(price->activeSelf());
    EXPECT_EQ(price->getInChildren<kf::ui::Text>()->text, "30");
    EXPECT_EQ(speedLabel->text, "3.5");
    EXPECT_TRUE(entry(1)->get<kf::ui::Outline>()->enabled());
    EXPECT_FALSE(entry(0)->get<kf::ui::Outline>()->enabled());
    pressUnlock();  // disabled: nothing is bought
    EXPECT_EQ(store->getInt("gems"), 29);
    EXPECT_EQ(store->getInt("unit1"), 0);
}

TEST_F(ShopTest, BuyingWithTheExactBalanceLeavesNoGemsAndUnlocksTheUnit) {
    store->setInt("gems", 30);
    // A balance equal to the price is enough: 30 gems against 30 leaves 0. Unit 2 at 31 must then
    // read "Locked", which shows that its state is worked out from the new balance.
    startBattle({0, 30, 31});
    choose(1);
    EXPECT_EQ(unlockText(), "Unlock unit");
    EXPECT_TRUE(unlockEnabled());
    EXPECT_EQ(unlockColour(), kUnlockable);
    pressUnlock();
    EXPECT_EQ(store->getInt("gems"), 0);
    EXPECT_EQ(gemsLabel->text, "0");
    EXPECT_EQ(store->getInt("unit1"), 1);
    EXPECT_EQ(unlockText(), "Unlocked");
    EXPECT_FALSE(unlockEnabled());
    EXPECT_FALSE(price->activeSelf());
    EXPECT_EQ(entryColour(1), glm::vec4(1.0f));
    choose(2);
    EXPECT_EQ(unlockText(), "Locked");
}

TEST_F(ShopTest, AUnitBoughtOnTheStartPanelGetsItsDeploymentButtonInThatBattle) {
    store->setInt("gems", 100);
    startBattle({0, 60, 70});
    // Unit 2 is bought for 70 of the 100 gems and unit 1 is left locked, so the expected buttons
    // skip an index: "0" and "2".
    choose(2);
    pressUnlock();
    manager->startGame();
    EXPECT_EQ(deploymentButtons(), (std::vector<std::string>{"0", "2"}));
}

TEST_F(ShopTest, DefeatAwardIsTheAccruedGemsTruncatedAndCapped) {
    struct Case {
        float accrued;
        int award;
    };
    // The cases cover the cut to whole gems (7.9 pays 7), the cap (35 pays 20) and an award of
    // nothing, which is still shown as "0". The balance is put back to 100 and the scene reloaded
    // for each, so no award carries over.
    for (const Case c : {Case{7.9f, 7}, Case{35.0f, 20}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.accrued);
        store->setInt("gems", 100);
        startBattle({0, 10, 10});
        manager->startGame();
        // Set after startGame() so the amount is exact when the battle is given up. Even two more
        // frames of accrual would add only 0.04, which changes none of the truncated results.
        shop->gems = c.accrued;
        manager->surrender();
        frames(2);
        EXPECT_EQ(store->getInt("gems"), 100 + c.award);
        EXPECT_EQ(awardShown(), std::to_string(c.award));
        EXPECT_EQ(gemsLabel->text, "100");  // the balance from before the award
        EXPECT_EQ(shop->gems, 0.0f);
    }
}

TEST_F(ShopTest, GemsAccrueOnlyWhileTheBattleClockRuns) {
    startBattle({0, 10, 10});
    frames(50);  // behind the start panel: time scale 0
    EXPECT_EQ(shop->gems, 0.0f);
    manager->startGame();
    frames(50);  // one second of battle
    // Fifty frames of 0.02 seconds at one gem a second add up to 1.0; the tolerance allows for
    // rounding in the repeated float additions.
    EXPECT_NEAR(shop->gems, 1.0f, 1e-4f);
}

TEST_F(ShopTest, VictoryAwardWinsOverDefeatInTheSameFrameAndIsPaidOnce) {
    store->setInt("gems", 5);
    startBattle({0, 10, 10});
    manager->startGame();
    // Twelve accrued gems tell the outcomes apart: 5 + 50 = 55 is the victory award alone, 17
    // would be the defeat award and 67 both. The second run of frames checks that the end state,
    // which persists, does not pay again.
    shop->gems = 12.0f;
    playerCastle->lives = 0.0f;
    enemyCastle->lives = 0.0f;
    frames(3);
    EXPECT_TRUE(Manager::victory(engine));
    EXPECT_TRUE(Manager::gameOver(engine));
    EXPECT_EQ(store->getInt("gems"), 55);
    EXPECT_EQ(awardShown(), "50");
    frames(3);
    EXPECT_EQ(store->getInt("gems"), 55);
}

TEST_F(ShopTest, ItsButtonHidesOnceTheStartPanelIsGone) {
    startBattle({0, 10, 10});
    // A faster fade lets the start panel finish within the 20 frames, or 0.4 seconds, that the
    // test waits.
    manager->fadespeed = 10.0f;
    EXPECT_TRUE(shop->unitsButton->activeSelf());
    manager->startGame();
    frames(20);
    EXPECT_FALSE(Manager::StartMenu(engine)->activeSelf());
    // activeSelf is the button's own flag, which a hidden parent does not change, so this holds
    // only if the button itself was switched off.
    EXPECT_FALSE(shop->unitsButton->activeSelf());
}

TEST_F(ShopTest, WithoutPlayerForcesTheShopRemovesItself) {
    // The prices are set by hand because startBattle() always loads "scene1", the scene that has
    // forces.
    gemCounts = {0, 10};
    load("no forces");
    frames(2);
    EXPECT_EQ(scene().find("Unit shop"), nullptr);
    EXPECT_EQ(store->getInt("unit1"), 0);
}

}  // namespace
}  // namespace keepfall
