#pragma once
#include <string>

#include "frontend/camera/MobileFlags.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The single-player touch controls, on the battle's object named "Mobile"
// (whose presence switches the battle to its touch rules): four arrow
// buttons that pan the main camera while held, the deploy-mode switch, the
// switch between selecting and moving units with a tap, and hiding the button
// group while a panel covers the battle. The class-wide `deployMode` and
// `selectionModeMove` (MobileFlags) keep their values across battles.
class Mobile : public kf::ComponentOf<Mobile>, public MobileFlags, public DeployModeSwitch {
public:
    static constexpr const char* kObjectName = "Mobile";

    bool moveRight = false, moveLeft = false, moveUp = false, moveDown = false;
    kf::ObjectRef buttons;                    // "Buttons", found when the scene starts
    kf::ObjectRef switchSelectionModeButton;  // "Switch selection mode button", likewise
    std::string moveUnits;                    // switch button sprite while taps move units
    std::string selectUnits;                  // ... while taps select units

    void start() override;
    void update() override;

    // Bound to the arrow buttons: "right", "left", "up" or "down"; anything else does nothing.
    void moveCameraButtonDown(const std::string& direction);
    void moveCameraButtonUp(const std::string& direction);
    void toggleDeployMode() override;
    void switchSelectionMode();

private:
    bool* heldFlag(const std::string& direction);
    void pan();
    void paintDeployButton();
    bool panelCoversBattle() const;
};

}  // namespace keepfall
