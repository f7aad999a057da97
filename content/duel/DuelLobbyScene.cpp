#include "content/duel/DuelLobbyScene.h"

#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelCastle.h"
#include "content/duel/DuelMenuScene.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/MenuLook.h"
#include "duel/Lobby.h"
#include "frontend/menus/SplashScreen1.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using kf::ui::Placement;

// The waiting indicator: a bar turning under the title, the splash screen's spinner.
kf::Object& waitingIndicator(kf::Scene& scene) {
    // The quarter turn about x lays the bar flat for a camera looking down: its 0.22 then runs
    // along world z and its 0.05 becomes the thickness. At z -1.2 it lies below the title at z 2.
    kf::Object& spinner = scene.create("Waiting indicator");
    spinner.transform().setPosition({0.0f, 0.1f, -1.2f});
    spinner.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    spinner.transform().setLocalScale({1.6f, 0.22f, 0.05f});
    spinner.add<kf::MeshRenderer>().material().colour = look::kGold;
    // The component is given its own object as the thing to turn.
    spinner.add<SplashScreen1>().loadingspinner = &spinner;
    return spinner;
}

void buildDuelLobby(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    // Drawn after the castles' battle cameras, which the castles bring into the
    // waiting room, the backdrop too: otherwise the room is seen from the far end of the field.
    look::camera(scene, 6.0f, 2);
    look::board(scene, {24.0f, 13.0f});
    look::title(scene, "Waiting for an opponent...", {0.0f, 0.0f, 2.0f}, {16.0f, 2.0f}, 80);
    waitingIndicator(scene);
    kf::Object& o = scene.create("Lobby");
    auto& lobby = o.add<Lobby>();
    lobby.menuScene = kDuelMenuScene;
    lobby.gameScene = kDuelBattleScene;
    lobby.castlePrefab = engine.templates().find(kDuelCastleTemplate);
    // Over the board, placed from its middle as the board is, so the name and
    // Leave stay on it on a square or tall window too.
    kf::Object& canvas = hud::canvas(scene, "Lobby canvas");
    canvas.get<kf::ui::Canvas>()->portraitReference = {};
    lobby.playerName = &hud::label(canvas, "Player name", "", Placement::at({0.5f, 0.5f}, {0, 240}, {700, 60}), 44,
                                   kf::ui::Alignment::MiddleCenter, hud::kTitle);
    lobby.roomCode = &hud::label(canvas, "Room code", "", Placement::at({0.5f, 0.5f}, {0, 180}, {900, 56}), 40,
                                 kf::ui::Alignment::MiddleCenter, hud::kTitle);
    hud::button(canvas, "Leave button", "Leave", Placement::at({0.5f, 0.5f}, {0, -220}, {220, 56}),
                [ref = kf::Ref<Lobby>(&lobby)] {
                    if (Lobby* l = ref.get()) l->LeaveRoom();
                },
                hud::kDanger);
}

}  // namespace

void registerDuelLobbyScene(kf::Engine& engine) { engine.scenes().add(kDuelLobbyScene, buildDuelLobby); }

}  // namespace keepfall::duel
