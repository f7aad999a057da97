// The pointer on the duel's field: the result panel takes no press meant for
// the battle, the wheel and a pinch zoom the camera as in the campaign, and
// the first finger of a pinch deploys nothing.
#include <gtest/gtest.h>

#include "frontend/camera/CameraZoom.h"
#include "keys/StoredKeys.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/duel/support/DuelInput.h"

namespace keepfall::duel::test {
namespace {

constexpr int kFramesPerSecond = 50;

class DuelPointer : public DuelFixture {
protected:
    explicit DuelPointer(bool touch = false) : DuelFixture(touch) {}

    // Both players of a match of one's own in the battle, both castles initialised on both.
    static void startBattle(TwoEngines& match) {
        ASSERT_TRUE(match.meet());
        createCastle(match.master, true);
        createCastle(match.client, false);
        ASSERT_TRUE(match.stepUntil([&] { return castles(match.master).size() == 2 && castles(match.client).size() == 2; }));
        ASSERT_TRUE(match.loadScene(kDuelBattleScene));
        ASSERT_TRUE(match.stepUntil([&] { return initialised(match.master) && initialised(match.client); }));
    }
    static CameraZoom& zoomOf(const EngineSide& side) {
        auto* zoom = kf::Camera::main(side.scene())->object().get<CameraZoom>();
        if (!zoom) throw std::runtime_error("the duel camera has no zoom");
        return *zoom;
    }
    static void wheel(TwoEngines& match, EngineSide& side, float notches) {
        const glm::vec2 onField = glm::vec2(kf::Camera::main(side.scene())->worldToScreenPoint({-20.0f, 0.0f, 0.0f}));
        side.input.next(kf::ScriptedInput::mouseMove(onField));
        kf::InputEvent scroll{kf::InputEvent::Type::Scroll};
        scroll.scroll = notches;
        side.input.next(scroll);
        match.frame();
    }
};

// The result panel opens under a player who was busy deploying: its buttons
// take no press begun before it opened or within its first moment.
TEST_F(DuelPointer, TheResultPanelTakesNoPressBegunBeforeItOpenedOrWithinItsFirstMoment) {
    const struct {
        const char* name;
        double downAt, upAt;  // seconds after the panel opened; a negative down began in the battle
        bool touch;
        bool leaves;
    } cases[] = {{"a click held from the battle into the panel", -0.1, 1.0, false, false},
                 {"a finger held from the battle into the panel", -0.1, 1.0, true, false},
                 {"a quick click at once", 0.1, 0.12, false, false},
                 {"pressed within the moment, let go after", 0.5, 0.8, false, false},
                 {"a click after the moment", 0.7, 0.72, false, true},
                 {"a tap after the moment", 0.7, 0.72, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoEngines match;
        startBattle(match);
        EngineSide& me = match.master;
        // Where the menu button will be: the panel is still hidden.
        const glm::vec2 button = ui(me).battleResultPanel->findDescendant("Battle result menu")
                                     ->get<kf::ui::RectTransform>()->screenRect().center();
        const auto down = [&] {
            me.input.next(c.touch ? kf::ScriptedInput::touchDown(0, button) : kf::ScriptedInput::mouseMove(button));
            if (!c.touch) me.input.next(kf::ScriptedInput::mouseDown(button));
        };
        const auto up = [&] {
            me.input.next(c.touch ? kf::ScriptedInput::touchUp(0, button) : kf::ScriptedInput::mouseUp(button));
        };
        if (c.downAt < 0.0) {
            down();
            match.frame();
        }
        // The enemy castle falls under the pointer.
        for (CastlePart& part : castleOf(me, false).castleParts) part.strength = 0.0f;
        ASSERT_TRUE(match.stepUntil([&] { return shown(ui(me).battleResultPanel); }));
        const int downFrame = int(c.downAt * kFramesPerSecond), upFrame = int(c.upAt * kFramesPerSecond);
        for (int frame = 0; frame <= upFrame; ++frame) {
            if (frame == downFrame) down();
            if (frame == upFrame) up();
            match.frame();
        }
        match.frames(2);
        EXPECT_EQ(me.engine->activeSceneName() == "Start Menu", c.leaves);
    }
}

// Each player zooms its own camera at the zoom speed it stored, or the settings'
// default where it stored none (a player who never opened the settings).
TEST_F(DuelPointer, TheWheelZoomsEachPlayersOwnCameraAtItsStoredZoomSpeed) {
    const struct {
        const char* name;
        float storedZoomSpeed;  // 0: nothing stored
        float perNotch;
    } cases[] = {{"nothing stored: the default", 0.0f, 5.0f}, {"a stored speed", 3.0f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoEngines match;
        if (c.storedZoomSpeed > 0.0f) {
            match.master.store->setFloat(keys::kCamMoveSpeed, 20.0f);
            match.master.store->setFloat(keys::kCamZoomSpeed, c.storedZoomSpeed);
        }
        startBattle(match);
        const float start = *zoomOf(match.master).distance();
        const float clientStart = *zoomOf(match.client).distance();
        wheel(match, match.master, 2.0f);
        EXPECT_NEAR(*zoomOf(match.master).distance(), start - 2.0f * c.perNotch, 1e-3f);
        EXPECT_NEAR(*zoomOf(match.client).distance(), clientStart, 1e-4f);  // the other player's view is its own
        // Out again, never past where the battle began.
        wheel(match, match.master, -10.0f);
        EXPECT_NEAR(*zoomOf(match.master).distance(), start, 1e-3f);
    }
}

class DuelPinch : public DuelPointer {
protected:
    DuelPinch() : DuelPointer(true) {}
    void SetUp() override {
        DuelPointer::SetUp();
        duel.frames(151);  // past the start banner
        castleOf(duel.master, true).gold = 1000.0f;
    }
    glm::vec2 pixelOf(const glm::vec3& world) const {
        return glm::vec2(kf::Camera::main(duel.master.scene())->worldToScreenPoint(world));
    }
};

// Deploys happen by touch as the finger lifts: a second finger before then
// makes the press a pinch, which zooms and deploys nothing.
TEST_F(DuelPinch, TheFirstFingerOfAPinchDeploysNothingAndALoneTapDeploys) {
    const glm::vec2 first = pixelOf({-20.0f, 0.0f, 0.0f}), second = pixelOf({-20.0f, 0.0f, 12.0f});
    const glm::vec2 spread = second + (second - first);
    const struct {
        const char* name;
        std::vector<std::vector<kf::InputEvent>> frames;  // one list of events a frame
        std::size_t units;
        bool zooms;
    } cases[] = {
        {"a lone tap", {{kf::ScriptedInput::touchDown(0, first)}, {}, {kf::ScriptedInput::touchUp(0, first)}}, 1, false},
        {"a finger held a second, then lifted",
         {{kf::ScriptedInput::touchDown(0, first)}, std::vector<kf::InputEvent>(), {kf::ScriptedInput::touchUp(0, first)}},
         1, false},
        {"a pinch whose second finger comes a frame later",
         {{kf::ScriptedInput::touchDown(0, first)},
          {kf::ScriptedInput::touchDown(1, second)},
          {kf::ScriptedInput::touchMove(1, spread)},
          {kf::ScriptedInput::touchUp(0, first), kf::ScriptedInput::touchUp(1, spread)}},
         0, true},
        {"a pinch whose first finger lifts first",
         {{kf::ScriptedInput::touchDown(0, first)},
          {kf::ScriptedInput::touchDown(1, second)},
          {kf::ScriptedInput::touchMove(1, spread)},
          {kf::ScriptedInput::touchUp(0, first)},
          {kf::ScriptedInput::touchUp(1, spread)}},
         0, true},
        {"two fingers down at once",
         {{kf::ScriptedInput::touchDown(0, first), kf::ScriptedInput::touchDown(1, second)},
          {kf::ScriptedInput::touchUp(0, first), kf::ScriptedInput::touchUp(1, second)}},
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Unit* unit : units(duel.master)) duel.master.scene().destroy(unit->object());
        duel.frames(kFramesPerSecond);  // the last case's units gone
        const std::size_t before = units(duel.master).size();
        const float distance = *zoomOf(duel.master).distance();
        for (const auto& events : c.frames) {
            for (const kf::InputEvent& e : events) duel.master.input.next(e);
            duel.frame();
            if (events.empty()) duel.frames(kFramesPerSecond);
        }
        duel.frames(2);
        EXPECT_EQ(units(duel.master).size() - before, c.units);
        EXPECT_EQ(*zoomOf(duel.master).distance() < distance - 1.0f, c.zooms);
    }
}

}  // namespace
}  // namespace keepfall::duel::test
