/*
 * Turns button calls into state that update() acts on each frame: a press or release sets or
 * clears a held flag, and update() moves the main camera by those flags and shows the button group
 * only while the battle is in view. The deploy and selection switches live in DuelShared, so their
 * handlers flip the shared value first and then repaint the button from it. start() looks up the
 * scene objects that the painting and toggling rely on.
 */
#include "duel/MobileMultiplayer.h"

#include "frontend/settings/SettingsPanelState.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "frontend/camera/CamController.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
constexpr glm::vec4 kDeployOn{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kDeployOff{1.0f};
}  // namespace

void MobileMultiplayer::start() {
    switchSelectionModeButton = scene().find("Switch selection mode button");
    deployUnitsButton_ = scene().find("Deploy units button");
    buttons = scene().find("Buttons");
    localCastle = DuelShared::of(engine()).localCastle();
    gameInitializer = scene().findObjectOfType<InitializeGame>();
    gameUI = scene().findObjectOfType<GameUI>();
    // The mode outlives a match: the button shows it from the first frame.
    paintDeployButton();
}

// Reads the shared flag instead of taking a parameter, so the start and the toggle cannot paint
// different states. A missing button or image is passed over.
void MobileMultiplayer::paintDeployButton() {
    const bool deployMode = DuelShared::of(engine()).deployMode;
    if (kf::Object* button = deployUnitsButton_.get())
        if (auto* image = button->get<kf::ui::Image>()) image->colour = deployMode ? kDeployOn : kDeployOff;
}

void MobileMultiplayer::update() {
    moveCamera();
    kf::setShown(buttons, battleInView());
}

// The absences count differently: without an InitializeGame there is no banner to wait for, but
// without a GameUI there is no battle and the buttons stay hidden.
bool MobileMultiplayer::battleInView() const {
    const InitializeGame* game = gameInitializer.get();
    const bool bannerShown = game && kf::showing(game->startUI);
    return !SettingsPanelState::open(engine()) && !bannerShown && gameUI && kf::showing(gameUI->gamePanel);
}

void MobileMultiplayer::moveCamera() {
    kf::Camera* camera = kf::Camera::main(scene());
    if (!camera) return;
    kf::Transform& t = camera->transform();
    // Scaling by the frame time keeps the speed independent of the frame rate: at speed 10, a 0.02
    // s frame moves 0.2 units along one held direction. Opposite buttons cancel out.
    const float step = deltaTime() * CamController::movespeed(engine());
    // Along the camera's own axes: up and down go along its view.
    glm::vec3 move(0.0f);
    if (moveLeft) move -= t.right();
    if (moveRight) move += t.right();
    if (moveUp) move += t.forward();
    if (moveDown) move -= t.forward();
    t.translate(move * step);
}

// Press and release share this lookup, so both reach the same flag. The match is exact, and null
// tells the caller to ignore the text.
bool* MobileMultiplayer::heldFlag(const std::string& direction) {
    if (direction == "right") return &moveRight;
    if (direction == "left") return &moveLeft;
    if (direction == "up") return &moveUp;
    if (direction == "down") return &moveDown;
    return nullptr;
}

void MobileMultiplayer::MoveCameraButtonDown(const std::string& direction) {
    if (bool* held = heldFlag(direction)) *held = true;
}

void MobileMultiplayer::MoveCameraButtonUp(const std::string& direction) {
    if (bool* held = heldFlag(direction)) *held = false;
}

void MobileMultiplayer::ToggleDeployMode() {
    // A reference, so the flip below writes the shared value, which paintDeployButton() then reads
    // back.
    bool& deployMode = DuelShared::of(engine()).deployMode;
    deployMode = !deployMode;
    paintDeployButton();
    if (kf::ui::Text* text = deployText.get()) text->text = deployMode ? "DEPLOY MODE ENABLED" : "DEPLOY MODE DISABLED";
    // A castle that arrived after this component started is looked for again.
    if (!localCastle) localCastle = DuelShared::of(engine()).localCastle();
    // Only switching deploy mode on gets here, and only while the castle is in selection mode;
    // switching it off leaves the castle's selection as it is.
    if (CastleMultiplayer* castle = localCastle.get(); deployMode && castle && castle->selectionMode)
        castle->ChangeSelectionMode();
}

void MobileMultiplayer::SwitchSelectionMode() {
    bool& moveSwitch = DuelShared::of(engine()).selectionModeMove;
    moveSwitch = !moveSwitch;
    if (kf::Object* button = switchSelectionModeButton.get())
        if (auto* image = button->get<kf::ui::Image>()) image->sprite = moveSwitch ? moveUnits : selectUnits;
}

}  // namespace keepfall::duel
