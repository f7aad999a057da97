/*
 * Turns button presses into flags and acts on them each update: the press and release handlers set
 * or clear the held flag of one direction, and update moves the main camera by the flags still
 * set, then shows or hides the button group. The two mode switches act at once on class-wide
 * values and change their button's look to match.
 */
#include "battle/Mobile.h"

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "frontend/camera/CamController.h"
#include "frontend/settings/SettingsPanelState.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/ui/Image.h"

namespace keepfall {

namespace {
constexpr glm::vec4 kDeployOnColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kDeployOffColour{1.0f};
}  // namespace

void Mobile::start() {
    buttons = scene().find("Buttons");
    switchSelectionModeButton = scene().find("Switch selection mode button");
    // The mode outlives a battle: the button shows it from the first frame.
    paintDeployButton();
}

void Mobile::paintDeployButton() {
    if (kf::Object* button = scene().find("Deploy units button"))
        if (auto* image = button->get<kf::ui::Image>()) image->colour = deployMode(engine()) ? kDeployOnColour : kDeployOffColour;
}

void Mobile::update() {
    pan();
    kf::setShown(buttons, !panelCoversBattle());
}

bool Mobile::panelCoversBattle() const {
    // Reads the result flags, not the end panels, so the buttons go as soon as the battle is
    // decided.
    return kf::showing(Manager::StartMenu(engine())) || Manager::victory(engine()) || Manager::gameOver(engine()) || SettingsPanelState::open(engine());
}

void Mobile::pan() {
    kf::Camera* camera = kf::Camera::main(scene());
    if (!camera) return;
    kf::Transform& t = camera->transform();
    // Each held arrow adds its own step: left with right cancel out, up with right moves
    // diagonally.
    const float step = deltaTime() * CamController::movespeed(engine());
    // Along the camera's own axes, so up and down follow its tilt.
    if (moveLeft) t.translate(-t.right() * step);
    if (moveRight) t.translate(t.right() * step);
    if (moveUp) t.translate(t.up() * step);
    if (moveDown) t.translate(-t.up() * step);
}

bool* Mobile::heldFlag(const std::string& direction) {
    if (direction == "right") return &moveRight;
    if (direction == "left") return &moveLeft;
    if (direction == "up") return &moveUp;
    if (direction == "down") return &moveDown;
    return nullptr;
}

void Mobile::moveCameraButtonDown(const std::string& direction) {
    if (bool* held = heldFlag(direction)) *held = true;
}

void Mobile::moveCameraButtonUp(const std::string& direction) {
    if (bool* held = heldFlag(direction)) *held = false;
}

void Mobile::toggleDeployMode() {
    deployMode(engine()) = !deployMode(engine());
    paintDeployButton();
    // Only switching deploying on during selection mode goes further, to selectCharacters on the
    // object named "Manager"; otherwise the switch ends here.
    if (!deployMode(engine()) || !CharacterManager::selectionMode(engine())) return;
    if (kf::Object* manager = scene().find("Manager"))
        if (auto* forces = manager->get<CharacterManager>()) forces->selectCharacters();
}

void Mobile::switchSelectionMode() {
    // Flipped before the sprite is chosen, so the picture shows the mode now in force.
    selectionModeMove(engine()) = !selectionModeMove(engine());
    if (kf::Object* button = switchSelectionModeButton.get())
        if (auto* image = button->get<kf::ui::Image>()) image->sprite = selectionModeMove(engine()) ? moveUnits : selectUnits;
}

}  // namespace keepfall
