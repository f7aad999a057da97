// The campaign's parts of the real battle scene: the level's look, the unit
// shop on the start panel, the gems a battle pays and the newcomer's hint.
#include <algorithm>
#include <string>

#include "battle/Castle.h"
#include "campaign/Shop.h"
#include "platform/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class CampaignBattle : public BattleFixture {
protected:
    // The level goes in before the load because the scene is dressed from the stored level. Tests
    // that need gems in the store likewise set them before calling this.
    void open(int level) {
        setLevel(level);
        load();
        frames(1);
    }
    // Looked up on each call, so a reference is not kept across the loading of another scene.
    Shop& shop() { return *scene().findObjectOfType<Shop>(); }
    std::string text(const std::string& name) { return scene().find(name)->get<kf::ui::Text>()->text; }
    // A name not in the scene counts as not shown, and so does an object that is active itself
    // under an inactive parent.
    bool shown(const std::string& name) {
        kf::Object* o = scene().find(name);
        return o && o->activeInHierarchy();
    }
    // Presses the entry as a player would, at the centre of its place on the screen, so the panel
    // must be open and laid out first. The ASSERT leaves only this helper, not the test that
    // called it.
    void pressEntry(int unit) {
        kf::Object* entry = shop().buttonPanel->findChild(std::to_string(unit));
        ASSERT_NE(entry, nullptr);
        click(entry->get<kf::ui::RectTransform>()->screenRect().center());
    }
    // Button names are unit numbers, listed first row before second, so a comparison with a list
    // checks the order as well.
    std::vector<std::string> deploymentButtons() {
        std::vector<std::string> names;
        // The second row is hidden while the first shows: reach both through the manager.
        for (kf::Object* row : {manager().characterButtons.get(), manager().characterButtons2.get()})
            for (kf::Object* b : row->transform().children()) names.push_back(b->name());
        return names;
    }
};

TEST_F(CampaignBattle, EveryUnitTypeHasAGemPriceAndTheFreeOnesAreDeployableFromTheStart) {
    open(1);
    ASSERT_EQ(shop().gemCounts.size(), forces().troops.size());
    // Unit 0 is expected whatever its price, so the loop starts at 1 and adds each unit priced
    // below one gem.
    std::vector<std::string> free{"0"};
    for (std::size_t i = 1; i < shop().gemCounts.size(); ++i)
        if (shop().gemCounts[i] < 1) free.push_back(std::to_string(i));
    // At least one unit besides 0 must be free and at least one must cost gems; otherwise the
    // comparison of buttons would prove little.
    EXPECT_GT(free.size(), 1u);
    EXPECT_LT(free.size(), forces().troops.size());
    startBattle();
    EXPECT_EQ(deploymentButtons(), free);
}

TEST_F(CampaignBattle, AUnitBoughtOnTheStartPanelCanBeDeployedInThatBattle) {
    store->setInt("gems", 100);
    open(1);
    EXPECT_FALSE(shown(Shop::kPanelName));
    press("Units button");
    EXPECT_TRUE(shown(Shop::kPanelName));
    frames(1);  // the entries take their places in the panel's grid
    pressEntry(3);
    EXPECT_EQ(text("Unit name"), "axeman");
    press("Unlock button");
    // The expected balance uses the shop's own price, so a change of price does not break the
    // test. The purchase is read from the store, where the unit is marked under its number.
    EXPECT_EQ(store->getInt("gems"), 100 - shop().gemCounts[3]);
    EXPECT_EQ(store->getInt("unit3"), 1);
    press("Close shop");
    EXPECT_FALSE(shown(Shop::kPanelName));
    startBattle();
    // Unit 3 must be there and unit 2 must not, which shows that the purchase unlocked one unit
    // and not the whole row.
    const std::vector<std::string> buttons = deploymentButtons();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "3"), buttons.end());
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "2"), buttons.end());  // not bought
    EXPECT_FALSE(shown("Units button"));  // gone with the start panel
}

TEST_F(CampaignBattle, AWonBattlePaysTheVictoryAwardOnce) {
    store->setInt("gems", 3);
    open(4);
    startBattle();
    // The castle consists of several tagged parts; all are brought to zero lives, so that none is
    // left standing to hold up the victory.
    for (kf::Object* part : scene().findWithTag("Enemy Castle")) part->get<Castle>()->lives = 0.0f;
    frames(3);
    EXPECT_TRUE(Manager::victory(*engine));
    // Starting from 3 gems rather than none shows that the award is added to the balance and does
    // not replace it.
    EXPECT_EQ(store->getInt("gems"), 3 + shop().gemsVictory);
    EXPECT_TRUE(shown("Gem award"));
    EXPECT_EQ(scene().find("Gem award")->getInChildren<kf::ui::Text>()->text, std::to_string(shop().gemsVictory));
    // The battle stays won during these frames, so an award paid on every frame of victory would
    // show as a larger balance.
    frames(10);
    EXPECT_EQ(store->getInt("gems"), 3 + shop().gemsVictory);
}

TEST_F(CampaignBattle, TheSceneIsDressedForTheStoredLevel) {
    struct Case {
        int level;
        std::string city, title, scenery, water, flag;
    };
    // An empty flag matches none of the nations, so all ten must be hidden for that level.
    const std::vector<Case> cases = {
        {1, "MALMO", "LEVEL 1", "Meadow", "Lake", "sweden"},
        {26, "MONTPELLIER", "LEVEL 26", "Village", "Sea", ""},
        {55, "YEKATERINBURG", "LEVEL 55", "Winter", "Marsh", ""},
        {61, "ST PETERSBURG", "LEVEL 61", "Meadow", "Lake", ""},  // no variant of its own: the scene's
    };
    const char* sceneries[] = {"Meadow", "Highlands", "Village", "Desert", "Winter"};
    const char* waters[] = {"Lake", "River", "Sea", "Frozen lake", "Marsh"};
    const char* nations[] = {"sweden", "belgium", "holland", "italy", "germany",
                             "france", "uk",      "spain",   "russia", "usa"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        open(c.level);
        EXPECT_EQ(text("City text"), c.city);
        EXPECT_EQ(text("Level text"), c.title);
        // Each comparison works both ways: for level 1 Meadow must be shown and the other four
        // hidden, so a scenery left over from the level before is caught too.
        for (const char* name : sceneries) EXPECT_EQ(shown(name), c.scenery == name) << name;
        for (const char* name : waters) EXPECT_EQ(shown(name), c.water == name) << name;
        for (const char* name : nations) EXPECT_EQ(shown(name), c.flag == name) << name;
    }
}

TEST_F(CampaignBattle, TheStartPanelShowsTheLevelsOwnMission) {
    // Each level has one goal; zero or false marks the ones it does not have. The time left is
    // written in minutes and seconds: 164 s is 2 x 60 + 44, hence 2:44. A castle goal has no count
    // to show, so its progress text is empty.
    const struct {
        int level;
        bool castle;
        int kills, seconds;
        const char* text;
        const char* progress;  // on the mission panel before the battle starts
    } cases[] = {{1, true, 0, 0, "Destroy castle of the opponent", ""},
                 {3, false, 60, 0, "Kill 60 enemies.", "Kills: 0 / 60"},
                 {7, false, 0, 164, "Battle at least 164 seconds.", "Time left: 2:44"},
                 {10, true, 0, 0, "Destroy castle of the opponent", ""},
                 {73, false, 760, 0, "Kill 760 enemies.", "Kills: 0 / 760"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The framework has already run this once for the test; running it again for each case
        // keeps one level's state out of the next.
        SetUp();
        open(c.level);
        EXPECT_EQ(manager().destroyCastle, c.castle);
        EXPECT_EQ(manager().killEnemies, c.kills);
        EXPECT_EQ(manager().timeSeconds, c.seconds);
        EXPECT_EQ(text("Goal"), c.text);
        EXPECT_EQ(manager().missionText(), c.text);
        EXPECT_EQ(object("Mission panel progress")->get<kf::ui::Text>()->text, c.progress);
    }
}

TEST_F(CampaignBattle, TheFirstBattleHintShowsOnceTheBattleRunsAndNeverInALaterBattle) {
    const char* hint = "First battle hint panel";
    open(1);
    EXPECT_FALSE(shown(hint));  // not over the start panel
    startBattle();
    EXPECT_TRUE(shown(hint));
    EXPECT_EQ(store->getInt("firstBattleHint"), 1);
    EXPECT_NE(object("First battle hint text")->get<kf::ui::Text>()->text.find("in front of your castle"), std::string::npos);
    // Checked on both sides of the limit: at 15 s of battle the hint must still be there, and
    // after 5 s more it must be gone.
    simulate(15.0);
    EXPECT_TRUE(shown(hint));
    simulate(5.0);
    EXPECT_FALSE(shown(hint));  // gone after 20 s of battle

    // The next battle, in this run of the game or the next, goes without it.
    for (const bool newRun : {false, true}) {
        SCOPED_TRACE(newRun ? "the next run" : "the same run");
        // A new engine stands for a new start of the game, so here the hint can be held back only
        // by what was stored, not by anything the old engine remembered.
        if (newRun) makeEngine(false);
        open(2);
        startBattle();
        EXPECT_FALSE(shown(hint));
    }
}

TEST_F(CampaignBattle, TheFirstBattleHintsButtonClosesItAndTheFieldBeneathItTakesPresses) {
    open(1);
    startBattle();
    ASSERT_TRUE(shown("First battle hint panel"));
    // A deploy at a point of the field the hint's text lies over (it lies mostly beyond the far edge).
    const kf::ui::Rect text = object("First battle hint text")->get<kf::ui::RectTransform>()->screenRect();
    // The point on the field is projected to the screen, and the check that it lies within the
    // hint's text comes before the click: should the layout or camera change, the test fails there
    // instead of passing on a click beside the hint.
    const glm::vec2 beneath = screenOf({0.0f, 0.0f, 29.5f});
    ASSERT_TRUE(text.contains(beneath));
    // Counted before the click so that knights already on the field do not matter: exactly one
    // more must appear, although the hint is still open.
    const int before = scene().countWithTag("Knight");
    click(beneath);
    frames(2);
    EXPECT_EQ(scene().countWithTag("Knight"), before + 1);
    // Closed by its button well before its time runs out, so the timer cannot be what hides it.
    press("First battle hint close");
    EXPECT_FALSE(shown("First battle hint panel"));
}

}  // namespace
}  // namespace keepfall::test
