// Each level dresses the one battle scene: unit objects, scenery, flag and title.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "campaign/CityNames.h"
#include "campaign/EnvManager.h"
#include "campaign/LevelLook.h"
#include "campaign/UnitManager.h"
#include "campaign/WaveManager.h"
#include "campaign/flags.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace keepfall {
namespace {

// Loads one battle scene with every alternative shown and checks which objects each stored level
// leaves visible. build() creates the objects under known names, hands them to the unit, scenery,
// wave, flag and title components, and records them in a map; play() stores a level, loads the
// scene and runs a frame so that the components can act. The helpers then turn visibility into
// short strings for comparison with a table, while the last two tests ask LevelLook directly. The
// order of these names must match both the flag fields in build() and the flag numbers, where 9 is
// "usa".
constexpr const char* kFlagNames[] = {"sweden", "belgium", "holland", "italy", "germany",
                                      "france", "uk",      "spain",   "russia", "usa"};

// One battle scene holding every alternative, all shown as the scene designer left them.
class LevelLookTest : public kf::test::EngineFixture {
protected:
    LevelLookTest() {
        engine.provide<kf::KeyValueStore>(store);
        addScene("scene1", [this](kf::Engine& e) { build(e.scene()); });
    }

    // The level is stored before the load, so it is in place when the scene's components start. An
    // empty string is stored as such and stands for a first start.
    void play(const std::string& storedLevel) {
        store->setString("CurrentLevel", storedLevel);
        load("scene1");
        frames(1);
    }

    // The shown objects among name1 .. name5, as "1", "3" ...
    std::string shown(const std::string& prefix) const {
        // The digits are joined in order, so objects 1, 3 and 5 give "135" and none gives an empty
        // string. A name that build() never made throws at the lookup.
        std::string out;
        for (int i = 1; i <= 5; ++i)
            if (objects.at(prefix + std::to_string(i))->activeSelf()) out += std::to_string(i);
        return out;
    }
    std::string shownFlags() const {
        // Several flags are joined with commas, so a second one left showing, as in "sweden,uk",
        // cannot match an expected single name.
        std::string out;
        for (const char* name : kFlagNames)
            if (objects.at(name)->activeSelf()) out += out.empty() ? name : std::string(",") + name;
        return out;
    }

    // Shared with the engine and kept across loads, while the scene's objects are replaced.
    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    // Points into the scene loaded last. Each load refills the map and the two text pointers, so a
    // pointer must not be kept past the next play().
    std::map<std::string, kf::Object*> objects;
    kf::ui::Text* city = nullptr;
    kf::ui::Text* level = nullptr;

private:
    // Creating an object under a name already in the map replaces the entry, which keeps the map
    // on the newest scene.
    kf::Object& make(kf::Scene& s, const std::string& name) { return *(objects[name] = &s.create(name)); }

    void build(kf::Scene& s) {
        auto& units = s.create("Units").add<UnitManager>();
        std::array<kf::ObjectRef*, 10> unitFields{&units.EnemyUnit1,  &units.EnemyUnit2,  &units.EnemyUnit3,
                                                  &units.EnemyUnit4,  &units.EnemyUnit5,  &units.PlayerUnit1,
                                                  &units.PlayerUnit2, &units.PlayerUnit3, &units.PlayerUnit4,
                                                  &units.PlayerUnit5};
        // The first five indices are enemies and the rest players, numbered from 1 again: index 7
        // gives 7 % 5 + 1 = 3, so "player3". The field list above must keep that order.
        for (int i = 0; i < 10; ++i)
            *unitFields[std::size_t(i)] = &make(s, (i < 5 ? "enemy" : "player") + std::to_string(i % 5 + 1));
        // Scenery and waves take their five alternatives through the same type, so one helper
        // fills both and only the name prefix differs.
        auto variants = [&](SceneryVariants& v, const std::string& prefix) {
            std::array<kf::ObjectRef*, 5> envs{&v.env1, &v.env2, &v.env3, &v.env4, &v.env5};
            for (int k = 0; k < 5; ++k) *envs[std::size_t(k)] = &make(s, prefix + std::to_string(k + 1));
        };
        variants(s.create("Environment").add<EnvManager>(), "env");
        variants(s.create("Waves").add<WaveManager>(), "wave");
        auto& f = s.create("Flags").add<flags>();
        // Must stay in step with kFlagNames, as the loop pairs fields and names by index.
        std::array<kf::ObjectRef*, 10> flagFields{&f.sweden, &f.belgium, &f.holland, &f.italy,  &f.germany,
                                                  &f.france, &f.uk,      &f.spain,   &f.russia, &f.usa};
        for (int i = 0; i < 10; ++i) *flagFields[std::size_t(i)] = &make(s, kFlagNames[i]);
        auto& title = s.create("Title").add<CityNames>();
        city = &s.create("City").add<kf::ui::Text>();
        level = &s.create("Level").add<kf::ui::Text>();
        // Recognisable starting texts: levels 0 and 76 have no title, and their rows expect these
        // words untouched.
        city->text = "CITY";
        level->text = "LEVEL";
        title.MissionTextName = city;
        title.LevelTextName = level;
    }
};

// One row of the table: a stored level and everything the scene should show for it. An empty flag
// means that all ten are hidden.
struct LevelCase {
    std::string stored;  // "CurrentLevel" as level select left it
    std::string enemies, players;  // unit objects shown, by number
    std::string scenery;  // the variant shown on both sets ("12345": left as the scene has them)
    std::string flag;
    std::string city, title;
};

TEST_F(LevelLookTest, EachLevelShowsItsUnitObjectsSceneryFlagAndTitle) {
    // Neighbouring rows mark where the look changes. From 26 to 27 the players lose object 2, from
    // 60 to 61 the scenery is no longer chosen, and beyond 75 the title stays as the scene has it.
    const std::vector<LevelCase> cases = {
        {"1", "1", "1", "1", "sweden", "MALMO", "LEVEL 1"},
        {"3", "1", "1", "3", "holland", "STOCKHOLM", "LEVEL 3"},
        {"19", "135", "135", "5", "spain", "FRANKFURT", "LEVEL 19"},
        {"25", "135", "12345", "5", "usa", "MARSEILLE", "LEVEL 25"},
        {"26", "135", "12345", "3", "", "MONTPELLIER", "LEVEL 26"},
        {"27", "135", "1345", "4", "", "TOULOUSE", "LEVEL 27"},
        {"55", "135", "1345", "5", "", "YEKATERINBURG", "LEVEL 55"},
        {"60", "135", "1345", "2", "", "KAZAN", "LEVEL 60"},
        {"61", "135", "1345", "12345", "", "ST PETERSBURG", "LEVEL 61"},
        {"75", "135", "1345", "12345", "", "WASHINGTON DC", "LEVEL 75"},
        {"", "1", "1", "1", "sweden", "MALMO", "LEVEL 1"},  // nothing chosen yet: level 1
        {"76", "135", "1345", "12345", "", "CITY", "LEVEL"},
        {"0", "135", "1345", "12345", "", "CITY", "LEVEL"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("CurrentLevel \"" + c.stored + "\"");
        // The reload builds all the objects again, so a row does not inherit what the one before
        // it hid.
        play(c.stored);
        EXPECT_EQ(shown("enemy"), c.enemies);
        EXPECT_EQ(shown("player"), c.players);
        EXPECT_EQ(shown("env"), c.scenery);
        // Waves must show the same variant number as the scenery, so both are held to one expected
        // value.
        EXPECT_EQ(shown("wave"), c.scenery);
        EXPECT_EQ(shownFlags(), c.flag);
        EXPECT_EQ(city->text, c.city);
        EXPECT_EQ(level->text, c.title);
    }
}

TEST(LevelLook, LevelsShareTheirGroupsAsTheTablePairsThem) {
    EXPECT_EQ(LevelLook::unitGroup(3), LevelLook::unitGroup(1));
    EXPECT_EQ(LevelLook::unitGroup(26), LevelLook::unitGroup(21));
    // From level 27 to the last, all levels share one unit group.
    for (int level = 27; level <= 75; ++level) EXPECT_EQ(LevelLook::unitGroup(level), 12) << level;
    for (int level : {19, 29, 39, 49, 59}) EXPECT_EQ(LevelLook::sceneryVariant(level), 5) << level;
    EXPECT_EQ(LevelLook::flag(25), 9);
    // Flags end with level 25; beyond it the answer is an empty optional rather than an index.
    EXPECT_EQ(LevelLook::flag(26), std::nullopt);
}

TEST(LevelLook, EveryLevelHasItsOwnCity) {
    std::set<std::string> cities;
    for (int level = 1; level <= 75; ++level) {
        const auto city = LevelLook::city(level);
        // Checked before the value is read, as a level without a city would leave nothing to
        // dereference.
        ASSERT_TRUE(city) << level;
        EXPECT_FALSE(city->empty()) << level;
        cities.emplace(*city);
    }
    // The set drops repeated names, so 75 entries prove that no two levels share a city.
    EXPECT_EQ(cities.size(), 75u);
}

}  // namespace
}  // namespace keepfall
