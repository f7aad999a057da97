#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "frontend/menus/TapMenu.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Level select: a tap on an open level's button stores the level and loads
// the battle; the page buttons switch between the three pages of level
// buttons; the duel button leads to the duel menu; the back key returns to
// the main menu. A locked level's button sits behind its lock cover, which
// catches the tap, so a locked level cannot be started.
class levelselectmanager : public kf::ComponentOf<levelselectmanager, TapMenu> {
public:
    static constexpr glm::vec3 kLevelPressedScale{4.8f, 0.001f, 2.2f};
    static constexpr glm::vec3 kPagePressedScale{5.0f, 0.001f, 1.2f};
    static constexpr glm::vec3 kPageScale{5.0f, 0.001f, 1.0f};
    static constexpr float kWait = 0.5f;
    static constexpr const char* kLevelButtonPrefix = "MenuButton_";

    // The three pages, each holding a share of the level buttons.
    kf::ObjectRef Buttons1, Buttons2, Buttons3;

    // "MenuButton_01" .. "MenuButton_75" to 1 .. 75; nothing for any other name.
    static std::optional<int> levelOfButton(std::string_view name);
    // "MenuButton_05" for level 5.
    static std::string buttonName(int level);

    kf::Routine loadLevel();
    kf::Routine loadMP();
    kf::Routine PageChange();
    kf::Routine quitLevel(std::string scene);

protected:
    void onTap(const std::string& name) override;
    void onBackHeld() override;

private:
    void chooseLevel(int level);
    void showPage(int page);
    kf::Routine loadAfterAd(std::string scene);
};

}  // namespace keepfall
