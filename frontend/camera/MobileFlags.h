#pragma once

namespace keepfall {

// Class-wide switches of the single-player touch controls. The front end's
// `Mobile` component (on the object named "Mobile") owns the buttons that flip
// them and derives from this, so `Mobile::deployMode` names these values; the
// battle reads them only while an object named "Mobile" exists. They keep
// their values across battles.
struct MobileFlags {
    static inline bool deployMode = true;          // a tap on the field deploys
    static inline bool selectionModeMove = false;  // a tap sends selected units instead of selecting
};

// What the player forces call to switch the touch deploy mode off when
// selection mode starts; the `Mobile` component implements it.
class DeployModeSwitch {
public:
    virtual ~DeployModeSwitch() = default;
    virtual void toggleDeployMode() = 0;
};

}  // namespace keepfall
