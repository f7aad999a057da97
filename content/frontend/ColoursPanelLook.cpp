/*
 * Lays out the side-colour settings as one panel: a dropdown, a preview of each side and two
 * notes. buildColoursPanel adds the SideColourChoice before the dropdown, because the two refer to
 * each other: the dropdown's callback calls the choice, and the choice keeps a pointer to the
 * dropdown. Both previews come from previewSide and differ only in name, caption, position and the
 * ownSide flag.
 */
#include "content/frontend/ColoursPanelLook.h"

#include <string>

#include "content/frontend/HudLook.h"
#include "frontend/settings/SideColourChoice.h"
#include "frontend/settings/SidePaint.h"
#include "platform/core/Object.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"

namespace keepfall {

namespace {
using kf::ui::Alignment;
using kf::ui::Placement;

const glm::vec4 kPreviewBox{0.13f, 0.16f, 0.24f, 1.0f};  // a little lighter than the card

// One side as the battle shows it: a disc, a bar, and who it is.
void previewSide(kf::Object& panel, const std::string& name, const std::string& caption, float x, bool own) {
    kf::Object& box = hud::panel(panel, name, Placement::at({0.5f, 1}, {x, -110}, {300, 220}), kPreviewBox);
    // The flag is what tells the two previews' SidePaint components apart; the rest of their setup
    // is the same.
    box.add<SidePaint>().ownSide = own;
    hud::label(box, name + " caption", caption, Placement::at({0.5f, 1}, {0, -24}, {260, 30}), 20);
    for (kf::ui::Image* swatch : {&kf::ui::image(box, name + " disc", Placement::at({0.5f, 1}, {0, -64}, {70, 70}),
                                                 glm::vec4(1.0f), "circle"),
                                  &kf::ui::image(box, name + " bar", Placement::at({0.5f, 0}, {0, 28}, {240, 24}))}) {
        swatch->raycastTarget = false;
        // Just the disc and the bar carry SidePaint's tag; the box and its caption go without it.
        swatch->object().setTag(SidePaint::kTag);
    }
}
}  // namespace

kf::Object& buildColoursPanel(kf::Object& content) {
    kf::Object& panel = kf::ui::element(content, "Colours panel", Placement::fill(60));
    auto& choice = panel.add<SideColourChoice>();
    hud::label(panel, "Side colours label", "Side colours", Placement::at({0.5f, 1}, {-150, -40}, {240, 34}), 18,
               Alignment::MiddleRight);
    // The dropdown starts with an empty option list.
    kf::ui::Dropdown& d = kf::ui::dropdown(panel, "Side colours dropdown", Placement::at({0.5f, 1}, {110, -40}, {260, 34}), {});
    d.object().get<kf::ui::Image>()->sprite = "rounded";
    // The callback holds a handle, not a reference, so a change that arrives after the component
    // has gone does nothing.
    d.onValueChanged.add([ref = kf::Ref<SideColourChoice>(&choice)](int i) {
        if (SideColourChoice* c = ref.get()) c->Choose(i);
    });
    choice.choice = &d;
    // The boxes are 300 wide and centred at -170 and 170, so they span -320 to -20 and 20 to 320,
    // with a gap of 40 between them.
    previewSide(panel, "Own side preview", "You", -170, true);
    previewSide(panel, "Other side preview", "Opponent", 170, false);
    hud::label(panel, "Side colours note", "Each pair stays apart for players with any common colour blindness.",
               Placement::at({0.5f, 1}, {0, -360}, {760, 30}), 17, Alignment::MiddleCenter, hud::kQuiet);
    // The preview is the campaign's; a duel draws its sides alike for both players, whatever each is.
    hud::label(panel, "Side colours duel note", "In a duel one player is blue, the other the second colour, on both screens.",
               Placement::at({0.5f, 1}, {0, -392}, {760, 30}), 17, Alignment::MiddleCenter, hud::kQuiet);
    return panel;
}

}  // namespace keepfall
