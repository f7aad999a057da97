// The bomb: its charge, the range marker that follows the pointer, the blast
// radius of half the range (the edge included), and where a click sets it off.
#include <cmath>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "keys/StoredKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "tests/battle/BattleFixture.h"

namespace keepfall::test {
namespace {

class BombTest : public BattleFixture {
protected:
    // A battle under way with the bomb charged (a quick charge: the scene's is 35 s).
    void chargedBattle() {
        loadQuiet();
        forces().bombLoadingSpeed = 2.0f;
        frames(1);
        startBattle();
        ASSERT_EQ(forces().bombProgress, 1.0f);
        forces().bombLoadingSpeed = 0.0f;  // so that a spent bomb reads 0 afterwards
    }
    // What the pointer over this world point hits, as the game casts it.
    kf::RaycastHit hitUnder(const glm::vec3& world) {
        const kf::Camera* camera = kf::Camera::main(scene());
        auto hit = engine->service<kf::PhysicsWorld>()->raycast(camera->screenPointToRay(screenOf(world)));
        if (!hit) throw std::runtime_error("nothing under the pointer");
        return *hit;
    }
    // A unit standing still exactly `distance` from `centre`, toward -x (where the
    // coordinates are small enough for every distance to be met to the last bit).
    kf::Object& standing(const std::string& templateName, const glm::vec3& centre, float distance) {
        kf::Object& unit = spawn(templateName, centre);
        unit.get<kf::NavAgent>()->setEnabled(false);  // it stays where it is put
        frames(1);                                     // and starts
        glm::vec3 at = centre - glm::vec3(distance, 0.0f, 0.0f);
        unit.transform().setPosition(at);
        for (int i = 0; i < 64 && glm::distance(unit.transform().position(), centre) != distance; ++i) {
            at.x = std::nextafter(at.x, glm::distance(unit.transform().position(), centre) < distance ? -1e9f : 1e9f);
            unit.transform().setPosition(at);
        }
        return unit;
    }
    void moveTo(const glm::vec3& world) {
        input.next(kf::ScriptedInput::mouseMove(screenOf(world)));
        frames(1);
    }
    kf::Object& marker() { return *object("Bomb range"); }
};

TEST_F(BombTest, ChargesAtItsSpeedAndOnlyThenCanBePlaced) {
    loadQuiet();
    forces().bombLoadingSpeed = 0.5f;
    frames(1);
    const float waiting = forces().bombProgress;
    frames(100);  // no charge behind the start panel
    EXPECT_EQ(forces().bombProgress, waiting);
    press("Start");
    simulate(1.0);
    EXPECT_NEAR(forces().bombProgress, waiting + 0.5f, 1e-4f);
    EXPECT_FALSE(object("Bomb button")->get<kf::ui::Button>()->interactable);
    EXPECT_EQ(object("Loading bar")->get<kf::ui::Image>()->colour, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(object("Loading bar")->get<kf::ui::Image>()->fillAmount(), forces().bombProgress, 1e-6f);
    press("Bomb button");
    EXPECT_FALSE(forces().isPlacingBomb);
    simulate(1.1);
    EXPECT_EQ(forces().bombProgress, 1.0f);
    EXPECT_TRUE(object("Bomb button")->get<kf::ui::Button>()->interactable);
    EXPECT_EQ(object("Loading bar")->get<kf::ui::Image>()->colour, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
    press("Bomb button");
    EXPECT_TRUE(forces().isPlacingBomb);
}

TEST_F(BombTest, TheRangeMarkerFollowsThePointerHighAboveWithTheRangeAsItsCone) {
    chargedBattle();
    EXPECT_FALSE(marker().activeSelf());
    press("Bomb button");
    for (const glm::vec3 at : {glm::vec3(-10.0f, 0.0f, 5.0f), glm::vec3(15.0f, 0.0f, -8.0f)}) {
        moveTo(at);
        const kf::RaycastHit hit = hitUnder(at);
        EXPECT_TRUE(marker().activeSelf());
        EXPECT_EQ(marker().transform().position(), glm::vec3(hit.point.x, 75.0f, hit.point.z));
        EXPECT_EQ(marker().get<kf::Light>()->spotAngle, forces().BombRange);
    }
}

TEST_F(BombTest, EnemiesUpToHalfTheRangeDieAndNothingElseIsHarmed) {
    chargedBattle();
    const float radius = forces().BombRange * 0.5f;
    const glm::vec3 aim{10.0f, 0.0f, 0.0f};
    const glm::vec3 point = hitUnder(aim).point;
    struct Case {
        const char* name;
        float distance;
        bool dies;
    };
    const Case cases[] = {{"at the edge", radius, true},
                          {"just inside", radius - 0.01f, true},
                          {"just outside", radius + 0.01f, false}};
    std::vector<kf::ObjectRef> enemies;
    for (const Case& c : cases) enemies.push_back(&standing("enemy", point, c.distance));
    // One of ours within the blast, out of the enemies' reach.
    kf::Object& ours = spawn("militia", point + glm::vec3(4.0f, 0.0f, 0.0f));
    ours.get<kf::NavAgent>()->setEnabled(false);
    const float ourLives = ours.get<Character>()->lives;
    const int gold = CharacterManager::gold(*engine);
    frames(1);
    ASSERT_EQ(hitUnder(aim).point, point);  // no unit in the way of the pointer
    for (std::size_t i = 0; i < std::size(cases); ++i)
        ASSERT_EQ(glm::distance(enemies[i]->transform().position(), point), cases[i].distance) << cases[i].name;

    press("Bomb button");
    clickGround(aim);
    EXPECT_EQ(forces().bombProgress, 0.0f);
    EXPECT_FALSE(forces().isPlacingBomb);
    EXPECT_FALSE(marker().activeSelf());
    kf::Object* blast = scene().find("explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), point);
    frames(2);  // the units die on their next update
    int killed = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(!enemies[i], cases[i].dies) << cases[i].name;
        killed += cases[i].dies;
    }
    EXPECT_EQ(Manager::enemiesKilled(*engine), killed);
    EXPECT_EQ(CharacterManager::gold(*engine), gold + killed * 15);  // each enemy's reward
    EXPECT_EQ(ours.get<Character>()->lives, ourLives);
}

TEST_F(BombTest, AClickOnACastlePartSetsItOffThereWithoutHarmingThePart) {
    chargedBattle();
    kf::Object* part = scene().findWithTag("Enemy Castle")[0];
    const float lives = part->get<Castle>()->lives;
    const glm::vec3 aim = part->transform().position();
    const kf::RaycastHit hit = hitUnder(aim);
    ASSERT_EQ(hit.object.get(), part);
    press("Bomb button");
    clickGround(aim);
    ASSERT_NE(scene().find("explosion"), nullptr);
    EXPECT_EQ(scene().find("explosion")->transform().position(), hit.point);
    EXPECT_EQ(forces().bombProgress, 0.0f);
    EXPECT_EQ(part->get<Castle>()->lives, lives);
}

// The blast jolts the battle camera's view for a moment, and sounds; the
// camera itself stays where it stands. A player who turned shaking off in the
// settings keeps a still view.
TEST_F(BombTest, TheBlastShakesTheViewBrieflyUnlessTheSettingsSayNot) {
    for (const bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "shaking on" : "shaking off");
        chargedBattle();
        if (!wanted) {
            press("SettingsButton");
            press("CameraTab");
            press("Camera shake toggle");
            press("CloseSettings");
            simulate(0.5);
        }
        kf::Camera& camera = *kf::Camera::main(scene());
        const glm::vec3 stands = camera.transform().position();
        press("Bomb button");
        clickGround({10.0f, 0.0f, 0.0f});
        kf::Object* blast = scene().find("explosion");
        ASSERT_NE(blast, nullptr);
        EXPECT_TRUE(blast->get<kf::AudioSource>()->isPlaying());
        float most = 0.0f;
        for (int i = 0; i < 10; ++i) {
            frames(1);
            most = std::max(most, glm::length(camera.shake));
        }
        if (wanted) EXPECT_GT(most, 0.2f);
        else EXPECT_EQ(most, 0.0f);
        simulate(1.0);
        EXPECT_EQ(camera.shake, glm::vec3(0.0f)) << "over within a second";
        EXPECT_EQ(camera.transform().position(), stands);
        EXPECT_EQ(store->hasKey(keys::kCameraShake), !wanted) << "kept once turned off";
        store->deleteAll();
    }
}

TEST_F(BombTest, AClickOnTheInterfaceOverTheGroundCancelsAndKeepsTheCharge) {
    chargedBattle();
    press("Mission button");  // a panel in the middle of the view, over the field
    ASSERT_TRUE(shown("Mission"));
    press("Bomb button");
    ASSERT_TRUE(forces().isPlacingBomb);
    press("Mission");
    EXPECT_FALSE(forces().isPlacingBomb);
    EXPECT_FALSE(marker().activeSelf());
    EXPECT_EQ(forces().bombProgress, 1.0f);
    EXPECT_EQ(scene().find("explosion"), nullptr);
}

}  // namespace
}  // namespace keepfall::test
