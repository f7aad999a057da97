#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// Class-wide switches of the single-player touch controls, one pair per
// engine. The front end's `Mobile` component (on the object named "Mobile")
// owns the buttons that flip them and derives from this, so
// `Mobile::deployMode(engine)` names these values; the battle reads them only
// while an object named "Mobile" exists. They keep their values across battles.
struct MobileFlags {
    struct ClassWide {
        bool deployMode = true;          // a tap on the field deploys
        bool selectionModeMove = false;  // a tap sends selected units instead of selecting
    };
    static ClassWide& classWide(kf::Engine& engine);
    static bool& deployMode(kf::Engine& engine) { return classWide(engine).deployMode; }
    static bool& selectionModeMove(kf::Engine& engine) { return classWide(engine).selectionModeMove; }
};

// What the player forces call to switch the touch deploy mode off when
// selection mode starts; the `Mobile` component implements it.
class DeployModeSwitch {
public:
    virtual ~DeployModeSwitch() = default;
    virtual void toggleDeployMode() = 0;
};

}  // namespace keepfall
