/*
 * Builds the choice of practice levels and the button that opens it. The PracticeMenu component on
 * the holder takes the clicks: they show or hide the panel, or call Practice with the level of the
 * button pressed.
 */
#include "content/duel/PracticePanel.h"

#include <functional>

#include "content/frontend/HudLook.h"
#include "duel/MainMenu.h"
#include "duel/PracticeMenu.h"
#include "platform/core/Object.h"
#include "platform/ui/Builder.h"

namespace keepfall::duel {

namespace {
using kf::ui::Placement;

}  // namespace

void buildPracticePanel(kf::Object& holder, kf::Object& canvas, MainMenu& menu) {
    PracticeMenu& practice = holder.add<PracticeMenu>();
    practice.menu = &menu;
    if (kf::Object* main = menu.mainUI.get())
        hud::button(*main, PracticeMenu::kPracticeButton, "PRACTICE", Placement::at({0.5f, 0.5f}, {0, -100}, {320, 64}),
                    hud::bind(practice, &PracticeMenu::ShowLevels), hud::kQuiet);

    kf::Object& card = hud::modal(canvas, PracticeMenu::kLevelPanel, {760, 360});
    hud::label(card, "Practice title", "Practice", Placement::at({0.5f, 1.0f}, {0, -55}, {700, 60}), 44,
               kf::ui::Alignment::MiddleCenter, hud::kTitle);
    hud::label(card, "Practice caption", "A duel against the built-in player",
               Placement::at({0.5f, 1.0f}, {0, -110}, {700, 40}), 26, kf::ui::Alignment::MiddleCenter, hud::kQuiet);
    // Centres step by 240, so three levels land at -240, 0 and 240, with 30 between buttons 210
    // wide. A fourth would centre at 480, beyond the card's half width of 380.
    float x = -240.0f;
    for (const DuelLevel level : PracticeMenu::kLevels) {
        // The level is captured by value, so each button keeps its own after the loop moves on.
        hud::button(card, PracticeMenu::levelButton(level), duelLevelTitle(level),
                    Placement::at({0.5f, 0.5f}, {x, -10}, {210, 72}),
                    hud::bind(practice, [level](PracticeMenu& p) { p.Practice(level); }), hud::kGo);
        x += 240.0f;
    }
    hud::button(card, PracticeMenu::kBackButton, "BACK", Placement::at({0.5f, 0.0f}, {0, 60}, {220, 60}),
                hud::bind(practice, &PracticeMenu::HideLevels), hud::kQuiet);
    // The card's parent is the whole modal, so that is what PracticeMenu gets and what starts
    // hidden.
    kf::Object* panel = card.transform().parent();
    practice.levelPanel = panel;
    panel->setActive(false);
}

}  // namespace keepfall::duel
