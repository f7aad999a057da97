// Enemy waves: when groups come, how big they are and where they appear.
#include <map>
#include <memory>
#include <vector>

#include "campaign/EnemySpawner.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/EngineFixture.h"

namespace keepfall {
namespace {

// Measures enemy waves from outside, by the growth in the number of objects tagged "Enemy" from
// one frame to the next. The fixture's scene holds a row of spawn points and one spawner with nine
// templates. play() stores a level, loads that scene and notes the start time; watch() then runs
// frames and returns a Group for each growth, which the tests compare by time, size and place.
// play() must come first, and spawnPoints must be set before it, since the scene is built during
// the load.
struct Group {
    double time;  // seconds since the spawner started
    int size;
    float z;      // which spawn point: they stand apart along z
};

class EnemySpawnerTest : public kf::test::EngineFixture {
protected:
    EnemySpawnerTest() {
        engine.provide<kf::KeyValueStore>(store);
        for (int i = 0; i < 9; ++i) {
            kf::Prefab& p = engine.templates().add("test enemy " + std::to_string(i + 1));
            p.root().setTag("Enemy");
            templates.push_back(&p);
        }
        // The builder runs at each load, not here. It reads spawnPoints through the captured
        // fixture, so a test can change the number after construction.
        addScene("scene1", [this](kf::Engine& e) {
            for (int i = 0; i < spawnPoints; ++i) {
                kf::Object& point = e.scene().create("Enemy spawn position");
                point.setTag("Enemy spawn position");
                // Points stand at z 0, 10, 20 and so on, so an enemy's z tells which point it came
                // from.
                point.transform().setPosition({40.0f, 0.0f, float(i) * 10.0f});
            }
            auto& s = e.scene().create("Enemy spawner").add<EnemySpawner>();
            const kf::Prefab** slots[] = {&s.enemy, &s.enemy2, &s.enemy3, &s.enemy4, &s.enemy5,
                                          &s.enemy6, &s.enemy7, &s.enemy8, &s.enemy9};
            for (int i = 0; i < 9; ++i) *slots[i] = templates[std::size_t(i)];
            // These values show through only for a level outside the table. Level 1, for instance,
            // spaces its groups 10 s apart instead of 3.
            s.startEnemyCount = 2;
            s.spawnWait = 3.0f;
            s.waveWait = 4;
            s.extraEnemiesPerWave = 0;
            s.randomSpawnPositions = false;
        });
    }

    // A null level leaves the store as it is.
    void play(const char* level) {
        if (level) store->setString("CurrentLevel", level);
        load("scene1");
        start = engine.clock().time();  // the spawner starts in the next frame, before its time passes
        frames(1);
    }

    // Runs for `seconds` and notes each group as it appears.
    std::vector<Group> watch(double seconds) {
        std::vector<Group> groups;
        const double end = engine.clock().time() + seconds;
        // Enemies already present are the baseline and are not reported as a group.
        std::size_t seen = scene().countWithTag("Enemy");
        // The small margin absorbs rounding in the summed frame times, which could otherwise add a
        // frame at the end.
        while (engine.clock().time() < end - 1e-9) {
            frames(1);
            const auto enemies = scene().findWithTag("Enemy");
            // Only growth counts, so groups arriving in the same frame would be reported as one.
            // The place is read from the last enemy in the list, which relies on new objects being
            // listed last.
            if (enemies.size() > seen)
                groups.push_back({engine.clock().time() - start, int(enemies.size() - seen),
                                  enemies.back()->transform().position().z});
            seen = enemies.size();
        }
        return groups;
    }

    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    std::vector<const kf::Prefab*> templates;
    int spawnPoints = 4;
    double start = 0.0;
};

std::vector<double> times(const std::vector<Group>& groups) {
    std::vector<double> out;
    for (const auto& g : groups) out.push_back(g.time);
    return out;
}

TEST_F(EnemySpawnerTest, LevelOneSendsFourGroupsOfSixThenALongerWave) {
    play("1");
    const auto groups = watch(100.0);
    // After the group at 31 s come the 10 s step and a 6 s wave wait, giving 47. The second wave
    // has five groups, and the next would be due at 87 + 16 = 103 s, after the watch ends.
    const std::vector<double> expected{1, 11, 21, 31, 47, 57, 67, 77, 87};
    ASSERT_EQ(times(groups).size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(groups[i].time, expected[i], 1e-6) << i;
        EXPECT_EQ(groups[i].size, 6) << i;
    }
}

TEST_F(EnemySpawnerTest, LevelSeventyFiveSendsTwentyFiveGroupsOfThirteenASecondApart) {
    play("75");
    const auto groups = watch(60.0);
    // First wave: 1 .. 25 s. Second: 2 s after the last (1 s wait + 1 s wave wait), 27 steps.
    ASSERT_GE(groups.size(), 25u + 27u);
    for (int i = 0; i < 25; ++i) EXPECT_NEAR(groups[std::size_t(i)].time, 1.0 + i, 1e-6) << i;
    // The second wave runs from 27 to 53 s. A third starts within the 60 s watched, which is why
    // the count above is a minimum; its groups are held to the same size below.
    for (int i = 0; i < 27; ++i) EXPECT_NEAR(groups[std::size_t(25 + i)].time, 27.0 + i, 1e-6) << i;
    for (const auto& g : groups) EXPECT_EQ(g.size, 13);
}

TEST_F(EnemySpawnerTest, GroupSizeFollowsTheLevelThresholds) {
    // Levels 4 and 5 lie on either side of the first step, from 6 to 7. The map sorts by pointer,
    // not by level, which does no harm as each case loads the scene anew.
    const std::map<const char*, int> sizes{{"4", 6}, {"5", 7}, {"10", 8}, {"15", 9}, {"25", 10},
                                           {"35", 11}, {"45", 12}, {"55", 13}};
    for (const auto& [level, size] : sizes) {
        play(level);
        // Long enough for the group at 1 s and too short for a second, which comes at 2 s even at
        // the one-second spacing of level 75.
        const auto groups = watch(1.5);
        ASSERT_EQ(groups.size(), 1u) << level;
        EXPECT_EQ(groups[0].size, size) << level;
    }
}

TEST_F(EnemySpawnerTest, TheLastSpawnPointIsNeverDrawnAndTheFirstGroupUsesTheFirst) {
    play("75");
    const auto groups = watch(200.0);
    ASSERT_GT(groups.size(), 100u);
    EXPECT_EQ(groups[0].z, 0.0f);
    std::map<float, int> perPoint;
    for (const auto& g : groups) ++perPoint[g.z];
    EXPECT_EQ(perPoint.count(30.0f), 0u);  // the fourth point
    // With over 100 groups on three points, more than 10 each is a loose bound that leaves room
    // for an uneven draw.
    for (float z : {0.0f, 10.0f, 20.0f}) EXPECT_GT(perPoint[z], 10) << z;
}

TEST_F(EnemySpawnerTest, WithTwoSpawnPointsEveryGroupUsesTheFirst) {
    // The last point is left out of the draw, so with two only the first remains.
    spawnPoints = 2;
    play("75");
    for (const auto& g : watch(30.0)) EXPECT_EQ(g.z, 0.0f);
}

TEST_F(EnemySpawnerTest, NoWaitAdvancesWhileTheGameIsPaused) {
    play("1");
    watch(5.0);  // the first group came at 1 s; the next is due at 11 s
    engine.setTimeScale(0.0f);
    frames(1000);
    EXPECT_EQ(scene().countWithTag("Enemy"), 6u);
    engine.setTimeScale(1.0f);
    // Game time goes from 5 to 12 s, which takes in the group at 11 s but not the one at 21 s.
    // Times still count from play(), so the group reports 11 and not 6.
    const auto groups = watch(7.0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NEAR(groups[0].time, 11.0, 1e-6);  // paused frames add no game time
    EXPECT_EQ(scene().countWithTag("Enemy"), 12u);
}

TEST_F(EnemySpawnerTest, ALevelOutsideTheTableKeepsTheSceneValues) {
    play("0");
    const auto groups = watch(20.0);
    // Two steps 3 s apart, 4 s between waves, fixed spawn points taken in turn.
    const std::vector<double> expected{1, 4, 11, 14};
    ASSERT_EQ(times(groups).size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(groups[i].time, expected[i], 1e-6) << i;
    EXPECT_EQ(groups[0].z, 0.0f);
    // The third group opens the second wave and uses the second point: the turn passes by wave.
    // Passing it on with each group would give z 20 here.
    EXPECT_EQ(groups[2].z, 10.0f);
    EXPECT_EQ(groups[0].size, 6);
}

TEST_F(EnemySpawnerTest, WithoutSpawnPointsNoEnemyComes) {
    spawnPoints = 0;
    play("1");
    EXPECT_TRUE(watch(30.0).empty());
}

}  // namespace
}  // namespace keepfall
