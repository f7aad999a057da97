/*
 * Builds a yes/no question as a modal card whose ConfirmPanel sits on the backdrop, so showing or
 * hiding that one object covers the card, the buttons and the back key together. The caller's
 * action is stored in the panel before "Yes" is bound to it.
 */
#include "content/frontend/ConfirmPanelLook.h"

#include "content/frontend/HudLook.h"
#include "frontend/menus/BackClosesPanel.h"
#include "frontend/menus/ConfirmPanel.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace keepfall {

namespace {
using kf::ui::Alignment;
using kf::ui::Placement;

}  // namespace

ConfirmPanel& buildConfirmPanel(kf::Object& canvas, const std::string& name, const std::string& question,
                                std::function<void()> onYes) {
    kf::Object& card = hud::modal(canvas, name, {460, 200});
    // hud::modal returns the card, but the object to show and hide is its parent.
    kf::Object& backdrop = *card.transform().parent();
    auto& panel = backdrop.add<ConfirmPanel>();
    panel.onYes = std::move(onYes);
    hud::label(card, name + " question", question, Placement::at({0.5f, 1}, {0, -34}, {420, 50}), 28,
               Alignment::MiddleCenter, hud::kTitle);
    hud::button(card, name + " yes", "Yes", Placement::at({0.5f, 0}, {-100, 30}, {170, 52}),
                hud::bind(panel, &ConfirmPanel::yes), hud::kDanger);
    kf::ui::Button& no = hud::button(card, name + " no", "No", Placement::at({0.5f, 0}, {100, 30}, {170, 52}),
                                     hud::bind(panel, &ConfirmPanel::no));
    // The back key is tied to the "No" button's object, so that button has to exist first.
    backdrop.add<BackClosesPanel>().closeButton = &no.object();
    backdrop.setActive(false);
    return panel;
}

}  // namespace keepfall
