#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Text;
}

namespace keepfall::duel {

class CastleMultiplayer;
class GameUI;
class InitializeGame;

// The duel's touch controls, on the object named "Mobile multiplayer" (whose
// presence switches the duel to its touch rules): held buttons that move the
// camera, the deploy-mode toggle and the switch that turns taps into move
// orders; beside them, a surrender button that asks through the duel's leave
// panel (DuelLeavePanel). The two switches are the engine's (DuelShared) and
// outlive the match.
class MobileMultiplayer : public kf::ComponentOf<MobileMultiplayer> {
public:
    static constexpr const char* kObjectName = "Mobile multiplayer";

    bool moveRight = false, moveLeft = false, moveUp = false, moveDown = false;
    kf::ObjectRef buttons;                    // "Buttons"
    kf::ObjectRef switchSelectionModeButton;  // "Switch selection mode button"
    kf::Ref<kf::ui::Text> deployText;
    std::string moveUnits, selectUnits;  // the switch button's sprites
    kf::Ref<CastleMultiplayer> localCastle;
    kf::Ref<InitializeGame> gameInitializer;
    kf::Ref<GameUI> gameUI;

    void start() override;
    void update() override;

    // Bound to the camera buttons: "right", "left", "up" or "down"; any other text does nothing.
    void MoveCameraButtonDown(const std::string& direction);
    void MoveCameraButtonUp(const std::string& direction);
    void ToggleDeployMode();
    void SwitchSelectionMode();

private:
    bool* heldFlag(const std::string& direction);
    void moveCamera();
    void paintDeployButton();
    bool battleInView() const;

    kf::ObjectRef deployUnitsButton_;  // "Deploy units button", found at the start while shown
};

}  // namespace keepfall::duel
