#include "content/duel/DuelLobbyScene.h"

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelCastle.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/MenuLook.h"
#include "duel/Lobby.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"

namespace keepfall::duel {

namespace {
using kf::ui::Placement;

constexpr const char* kDuelMenuScene = "Start Menu";

void buildDuelLobby(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    look::camera(scene, 6.0f);
    look::board(scene, {24.0f, 13.0f});
    look::caption(scene, "Title", "Waiting for an opponent...", {0.0f, 0.0f, 2.0f}, {16.0f, 2.0f}, 110);
    kf::Object& o = scene.create("Lobby");
    auto& lobby = o.add<Lobby>();
    lobby.menuScene = kDuelMenuScene;
    lobby.gameScene = kDuelBattleScene;
    lobby.castlePrefab = engine.templates().find(kDuelCastleTemplate);
    kf::Object& canvas = kf::ui::canvas(scene, "Lobby canvas");
    hud::button(canvas, "Leave button", "Leave", Placement::at({0.5f, 0.0f}, {0, 120}, {220, 56}),
                [ref = kf::Ref<Lobby>(&lobby)] {
                    if (Lobby* l = ref.get()) l->LeaveRoom();
                },
                hud::kDanger);
}

}  // namespace

void registerDuelLobbyScene(kf::Engine& engine) { engine.scenes().add(kDuelLobbyScene, buildDuelLobby); }

}  // namespace keepfall::duel
