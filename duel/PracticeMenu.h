#pragma once
#include <string>

#include "duel/DuelLevel.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall::duel {

class MainMenu;

// The duel menu's way to practise: its PRACTICE button opens a choice of the
// built-in player's level, and a level starts a duel against it in this
// process (DuelPractice), searched for and played as an online one is.
class PracticeMenu : public kf::ComponentOf<PracticeMenu> {
public:
    static constexpr const char* kPracticeButton = "Practice button";
    static constexpr const char* kLevelPanel = "Practice levels";
    static constexpr const char* kBackButton = "Practice back";
    static constexpr DuelLevel kLevels[] = {DuelLevel::Easy, DuelLevel::Normal, DuelLevel::Hard};
    static constexpr const char* kCannotPractise = "Practice is not available in this game.";

    kf::Ref<MainMenu> menu;
    kf::ObjectRef levelPanel;

    // The level buttons' names: "Practice Easy", ...
    static std::string levelButton(DuelLevel level);

    void ShowLevels();
    void HideLevels();
    void Practice(DuelLevel level);
};

}  // namespace keepfall::duel
