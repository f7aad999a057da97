#pragma once
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelCastle.h"
#include "content/frontend/SidePaletteValues.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelRematch.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/Unit.h"
#include "keys/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {

using keepfall::test::EngineSide;
using keepfall::test::TwoEngines;

// After a result the players stay in the room while REMATCH may be pressed, then leave.
inline constexpr int kFramesToLeaveAfterResult =
    int(DuelRematch::kWindowSeconds / TwoEngines::kStep) + TwoEngines::kFrameLimit;

// Two players in one room, each with its duel castle made as the waiting room
// makes it (the master's at the template's place turned 180 degrees, the
// client's mirrored), then in the duel battle scene until "StartGame" has
// initialised both castles on both players.
class DuelFixture : public ::testing::Test {
protected:
    explicit DuelFixture(bool touch = false)
        : duel(1, [touch](GameOptions& options) { options.touchScreen = touch; }) {}

    void SetUp() override {
        meetWithCastles();
        ASSERT_TRUE(duel.loadScene(kDuelBattleScene));
        ASSERT_TRUE(duel.stepUntil([&] { return initialised(duel.master) && initialised(duel.client); }));
    }

    void meetWithCastles() {
        ASSERT_TRUE(duel.meet());
        duel.master.client().setNickname("Ann");
        duel.client.client().setNickname("Bob");
        createCastle(duel.master, true);
        createCastle(duel.client, false);
        ASSERT_TRUE(duel.stepUntil([&] { return castles(duel.master).size() == 2 && castles(duel.client).size() == 2; }));
    }

    static void createCastle(EngineSide& side, bool master) {
        const kf::Prefab* prefab = side.engine->templates().find(kDuelCastleTemplate);
        ASSERT_NE(prefab, nullptr);
        glm::vec3 position = prefab->root().transform().localPosition();
        if (!master) position.x = -position.x;
        const float turn = master ? 180.0f : 0.0f;
        ASSERT_NE(side.network().instantiate(kDuelCastleTemplate, position, kf::eulerToQuat({0.0f, turn, 0.0f})), nullptr);
    }

    static std::vector<CastleMultiplayer*> castles(const EngineSide& side) {
        return side.scene().findObjectsOfType<CastleMultiplayer>();
    }
    static bool initialised(const EngineSide& side) {
        const auto all = castles(side);
        return all.size() == 2 && all[0]->gameUI && all[1]->gameUI;
    }
    // The master's castle or the client's, as that side sees it.
    static CastleMultiplayer& castleOf(const EngineSide& side, bool mastersCastle) {
        for (CastleMultiplayer* c : castles(side))
            if (c->mastersCastle() == mastersCastle) return *c;
        throw std::runtime_error("no such castle");
    }
    static GameUI& ui(const EngineSide& side) { return *side.scene().findObjectOfType<GameUI>(); }
    static kf::NetworkView& viewOf(const CastleMultiplayer& castle) { return *castle.object().get<kf::NetworkView>(); }

    // A unit of the master's making, of a type index (-1: the skeleton), on the master's copy of a castle.
    Unit& spawnUnit(bool mastersCastle, int type, const glm::vec3& at) {
        CastleMultiplayer& castle = castleOf(duel.master, mastersCastle);
        const std::size_t before = units(duel.master).size();
        castle.SpawnUnit(at, mastersCastle, type);
        const auto all = units(duel.master);
        if (all.size() != before + 1) throw std::runtime_error("no unit made");
        return *all.back();
    }
    static std::vector<Unit*> units(const EngineSide& side) { return side.scene().findObjectsOfType<Unit>(); }
    static kf::net::NetworkId idOf(const kf::Object& o) { return o.get<kf::NetworkView>()->networkId(); }
    // The same networked object on the other side.
    static Unit* copyOn(const EngineSide& side, const Unit& unit) {
        kf::Object* o = side.network().find(idOf(unit.object()));
        return o ? o->get<Unit>() : nullptr;
    }

    // A press and release of a mouse button at a world point as that side's camera sees it.
    void clickWorld(EngineSide& side, const glm::vec3& world, int button = 0) {
        const kf::Camera* camera = kf::Camera::main(side.scene());
        ASSERT_NE(camera, nullptr);
        const glm::vec2 pixel(camera->worldToScreenPoint(world));
        side.input.next(kf::ScriptedInput::mouseMove(pixel));
        side.input.next(kf::ScriptedInput::mouseDown(pixel, button));
        duel.frame();
        side.input.next(kf::ScriptedInput::mouseUp(pixel, button));
        duel.frame();
    }

    static bool shown(const kf::ObjectRef& o) { return o && o->activeInHierarchy(); }
    // The side colours a player chose in the settings (the first pair where none is stored).
    static SidePalette paletteOn(const EngineSide& screen) {
        return sidePaletteValues().choices.at(std::size_t(screen.store->getInt(keys::kSideColours)));
    }
    // The colour a side is drawn in on a player's screen, one rule on both: the
    // master's side in the second colour of the pair that player chose, the
    // client's side in the first.
    static glm::vec4 seenOn(const EngineSide& screen, bool mastersSide) {
        const SidePalette p = paletteOn(screen);
        return mastersSide ? p.second : p.first;
    }
    static std::string textOf(const kf::ObjectRef& o) {
        const auto* text = o ? o->getInChildren<kf::ui::Text>() : nullptr;
        return text ? text->text : "";
    }

    TwoEngines duel;
};

// The side colours each player chose in the settings, by their place in the settings' list.
struct SideChoices {
    const char* name;
    int master, client;
};
inline constexpr SideChoices kSideChoices[] = {{"BothKeepTheDefault", 0, 0}, {"EachChoseAnotherPair", 1, 2}};
inline std::string nameOf(const ::testing::TestParamInfo<SideChoices>& info) { return info.param.name; }
inline void PrintTo(const SideChoices& choices, std::ostream* out) { *out << choices.name; }

// A duel fixture played once for each case of kSideChoices, each player's
// choice stored before its castles and units are made.
template <class Fixture>
class ForSideChoices : public Fixture, public ::testing::WithParamInterface<SideChoices> {
protected:
    ForSideChoices() {
        this->duel.master.store->setInt(keys::kSideColours, this->GetParam().master);
        this->duel.client.store->setInt(keys::kSideColours, this->GetParam().client);
    }
};

}  // namespace keepfall::duel::test
