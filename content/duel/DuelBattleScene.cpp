#include "content/duel/DuelBattleScene.h"

#include <functional>
#include <string>

#include "content/MeshParts.h"
#include "content/battle/Battlefield.h"
#include "content/duel/DuelCastle.h"
#include "content/duel/DuelHud.h"
#include "content/duel/DuelScenery.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/SelectionControls.h"
#include "duel/DuelLeavePanel.h"
#include "duel/DuelRematch.h"
#include "duel/FieldCamera.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "duel/MasterOwnership.h"
#include "duel/DuelShared.h"
#include "duel/MobileMultiplayer.h"
#include "duel/MoveCameraButton.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using Shape = kf::MeshRenderer::Shape;
using kf::ui::Alignment;
using kf::ui::Placement;

constexpr const char* kDuelMenuScene = "Start Menu";
constexpr int kAboveDuelHud = 10;
const glm::vec4 kTouchButton{hud::kButton.r, hud::kButton.g, hud::kButton.b, 0.8f};
constexpr glm::vec2 kArrowPad{72.0f, 250.0f};  // the bottom left of the pad's middle

// A banner on a pole; the cloth carries the tag "Flag" and takes its castle's
// colour at the start of the battle.
void flag(kf::Scene& scene, const std::string& name, glm::vec3 foot) {
    kf::Object& pole = scene.create(name);
    pole.transform().setPosition(foot);
    addMeshPart(pole, "Pole", Shape::Cylinder, {0, 3.0f, 0}, {0.25f, 3.0f, 0.25f}, {0.35f, 0.3f, 0.25f, 1.0f});
    // Across the field's length, so the battle cameras see its face.
    kf::Object& cloth = addMeshPart(pole, "Cloth", Shape::Box, {0.9f, 5.2f, 0.0f}, {1.8f, 1.4f, 0.08f}, glm::vec4(1.0f),
                                    "cloth");
    cloth.setTag("Flag");
}

void flags(kf::Scene& scene) {
    for (float x : {-40.0f, 40.0f})
        for (float z : {-27.0f, 27.0f}) flag(scene, x < 0 ? "Flag left" : "Flag right", {x, 0.0f, z});
}

// Not the main camera: it takes over the view once the castles' cameras have
// left with the room, so the field stays behind the result panel.
void fieldCamera(kf::Scene& scene) {
    kf::Object& o = scene.create("Field camera");
    o.add<kf::Camera>();
    o.add<FieldCamera>();
}

InitializeGame& matchController(kf::Scene& scene) {
    kf::Object& o = scene.create("Game initializer");
    o.add<kf::NetworkView>().sceneId = kMatchControllerId;
    auto& game = o.add<InitializeGame>();
    game.menuScene = kDuelMenuScene;
    auto& rematch = o.add<DuelRematch>();
    rematch.gameScene = kDuelBattleScene;
    rematch.castlePrefab = scene.engine().templates().find(kDuelCastleTemplate);
    return game;
}

void cameraButton(kf::Object& group, MobileMultiplayer& controls, const std::string& direction,
                  const std::string& caption, glm::vec2 offset) {
    kf::ui::Button& b = hud::button(group, "Camera " + direction + " button", caption,
                                    Placement::at({0, 0}, kArrowPad + offset, {56, 56}), {}, kTouchButton);
    auto& press = b.object().add<MoveCameraButton>();
    press.direction = direction;
    press.controls = &controls;
}

// What a tap does in selection mode, on the switch's face: the switch outlives
// the match, so a battle opens with the caption of the way it was left.
void tapSwitch(kf::Engine& engine, kf::Object& group, MobileMultiplayer& controls) {
    hud::tapSwitch(group, DuelShared::of(engine).selectionModeMove, hud::bind(controls, &MobileMultiplayer::SwitchSelectionMode),
                   Placement::at({1, 0}, {-16, 274}, {150, 40}));
}

// The touch controls, over the battle interface: the camera pad on the left
// above the unit buttons; on the right, above the bomb and the selection
// button, the tap switch that belongs to selection mode, the deploy switch and
// surrender, which asks through the leave panel.
void touchControls(kf::Engine& engine, DuelLeavePanel& leave) {
    kf::Scene& scene = engine.scene();
    kf::Object& o = scene.create(MobileMultiplayer::kObjectName);
    auto& controls = o.add<MobileMultiplayer>();
    // The caption tells the tap switch's state; the picture stays the button's own.
    controls.moveUnits = "rounded";
    controls.selectUnits = "rounded";
    kf::Object& canvas = kf::ui::canvas(scene, "Touch canvas", {1280.0f, 720.0f}, kAboveDuelHud);
    kf::Object& group = kf::ui::element(canvas, "Buttons", Placement::fill());
    cameraButton(group, controls, "left", "<", {-62, 0});
    cameraButton(group, controls, "right", ">", {62, 0});
    cameraButton(group, controls, "up", "^", {0, 62});
    cameraButton(group, controls, "down", "v", {0, -62});
    tapSwitch(engine, group, controls);
    // The controls tint this one with the deploy mode (red: on) from their start.
    hud::button(group, "Deploy units button", hud::kDeployCaption, Placement::at({1, 0}, {-16, 322}, {150, 40}),
                hud::bind(controls, &MobileMultiplayer::ToggleDeployMode), {1.0f, 0.0f, 0.0f, 1.0f});
    hud::button(group, "Surrender button", "Surrender", Placement::at({1, 1}, {-16, -116}, {150, 36}),
                [ref = kf::Ref<DuelLeavePanel>(&leave)] {
                    if (ref) ref->askSurrender();
                },
                hud::kDanger);
    controls.deployText = &hud::label(group, "Deploy mode text", "", Placement::at({1, 0}, {-16, 370}, {320, 30}), 16,
                                      Alignment::MiddleRight);
}

void buildDuelBattle(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    buildBattleGround(scene);
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    buildDuelScenery(scene, scenerySeed(net ? net->client().roomName() : std::string()));
    flags(scene);
    buildSun(scene);
    fieldCamera(scene);
    kf::Object& target = buildMoveTargetMarker(scene);
    kf::Object& bomb = buildBombMarker(scene);
    InitializeGame& game = matchController(scene);
    GameUI& ui = buildDuelHud(engine, game);
    ui.boxSelectTarget = &target;
    ui.bombRange = &bomb;
    DuelLeavePanel& leave = buildLeavePanel(engine, ui);
    if (engine.screen().touchScreen) touchControls(engine, leave);
}
}  // namespace

void registerDuelBattleScene(kf::Engine& engine) {
    makeDuelCastleTemplate(engine);
    installMasterOwnership(engine);
    engine.scenes().add(kDuelBattleScene, buildDuelBattle);
}

}  // namespace keepfall::duel
