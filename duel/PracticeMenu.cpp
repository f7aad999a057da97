/*
 * Swaps the main menu for the level panel and back, and turns a chosen level into a practice duel
 * that is then entered through the main menu's own Battle().
 */
#include "duel/PracticeMenu.h"

#include <string>

#include "duel/DuelPractice.h"
#include "duel/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

std::string PracticeMenu::levelButton(DuelLevel level) { return std::string("Practice ") + duelLevelTitle(level); }

void PracticeMenu::ShowLevels() {
    MainMenu* main = menu.get();
    if (kf::Object* ui = main ? main->mainUI.get() : nullptr) ui->setActive(false);
    kf::setShown(levelPanel, true);
}

void PracticeMenu::HideLevels() {
    kf::setShown(levelPanel, false);
    MainMenu* main = menu.get();
    if (kf::Object* ui = main ? main->mainUI.get() : nullptr) ui->setActive(true);
}

void PracticeMenu::Practice(DuelLevel level) {
    MainMenu* main = menu.get();
    DuelPractice* practice = DuelPractice::of(engine());
    // Runs before the checks, so the main menu and its status label are back in view even when the
    // practice cannot begin.
    HideLevels();
    if (!main) return;
    // begin() has to succeed before Battle() is called; a missing practice service and a refused
    // level end in the same message.
    if (!practice || !practice->begin(level)) {
        if (kf::ui::Text* status = main->statusLabel.get()) status->text = kCannotPractise;
        return;
    }
    // The search, the waiting room and the battle as online, in the practice's own room.
    main->Battle();
}

}  // namespace keepfall::duel
