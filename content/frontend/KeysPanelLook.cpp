/*
 * Builds one row for each entry of kf::controls(), then the reset button and the message line
 * below the last row. A single KeyRebinding on the panel takes the presses; its rows pair each
 * control with the text on its button, so the component can change a caption later. Positions
 * follow from the row index, so a longer list of controls pushes the last two lines down.
 */
#include "content/frontend/KeysPanelLook.h"

#include <string>

#include "content/frontend/HudLook.h"
#include "frontend/settings/KeyRebinding.h"
#include "platform/core/Object.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
using kf::ui::Alignment;
using kf::ui::Placement;

constexpr float kRowHeight = 46.0f;
// Offsets run down from the panel's top edge: row 0 is at -40, row 1 at -86, row 2 at -132.
float rowY(int index) { return -40.0f - kRowHeight * float(index); }
}  // namespace

kf::Object& buildKeysPanel(kf::Object& content) {
    kf::Object& panel = kf::ui::element(content, "Keys panel", Placement::fill(60));
    auto& keys = panel.add<KeyRebinding>();
    int index = 0;
    for (const kf::ControlInfo& c : kf::controls()) {
        const std::string name(c.label);
        hud::label(panel, name + " label", name, Placement::at({0.5f, 1}, {-150, rowY(index)}, {240, 34}), 18,
                   Alignment::MiddleRight);
        // The button first shows the control's default key.
        kf::ui::Button& b = hud::button(panel, name + " key", kf::keyLabel(c.defaultKey),
                                        Placement::at({0.5f, 1}, {110, rowY(index)}, {260, 34}),
                                        hud::bind(keys, &KeyRebinding::Choose, c.control), hud::kQuiet);
        keys.rows.push_back({c.control, b.object().getInChildren<kf::ui::Text>()});
        ++index;
    }
    // After the loop the index equals the number of rows, so this takes the next free one: with
    // five controls, rowY(5) is -270 and the button sits at -278.
    hud::button(panel, "Reset keys", "Reset keys", Placement::at({0.5f, 1}, {110, rowY(index) - 8}, {260, 38}),
                hud::bind(keys, &KeyRebinding::ResetKeys));
    keys.message = &hud::label(panel, "Keys message", "", Placement::at({0.5f, 1}, {0, rowY(index + 1) - 14}, {760, 34}),
                               18, Alignment::MiddleCenter, hud::kGold);
    return panel;
}

}  // namespace keepfall
