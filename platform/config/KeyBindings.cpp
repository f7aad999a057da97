/*
 * Holds the table of controls and the rules for which key may do which. Lookups by control index
 * straight into arrays by the enum's value; lookups by key scan them. A change from the player
 * goes through rebind, which asks refusal, which asks keptKey and then controlOn, and the key is
 * set when none of them objects. applyPanKeys then carries the pan keys to the input.
 */
#include "platform/config/KeyBindings.h"

#include <algorithm>
#include <cctype>

namespace kf {

const std::array<ControlInfo, kControlCount>& controls() {
    // Rows must stand in the order of the Control enum, because controlInfo uses the enum value as
    // the index. The default keys must differ from one another: readKeyBindings falls back on them
    // to settle clashes.
    static const std::array<ControlInfo, kControlCount> table = {{
        {Control::PanLeft, "pan_left", "Camera left", Key::A},
        {Control::PanRight, "pan_right", "Camera right", Key::D},
        {Control::PanForward, "pan_forward", "Camera forward", Key::W},
        {Control::PanBack, "pan_back", "Camera back", Key::S},
        {Control::SelectionMode, "selection_mode", "Selection mode", Key::Space},
        {Control::ClearSelection, "clear_selection", "Clear selection", Key::X},
        {Control::FrameStats, "frame_stats", "Frame display", Key::F3},
    }};
    return table;
}

const ControlInfo& controlInfo(Control control) { return controls()[std::size_t(control)]; }

std::string keyLabel(Key key) {
    std::string name(keyName(key));
    // Single characters and the f-number keys go to capitals whole, x to X and f3 to F3; longer
    // names get a capital first letter, space to Space.
    if (name.size() == 1 || (name[0] == 'f' && name.size() <= 3)) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        return name;
    }
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::array<Key, kControlCount> KeyBindings::defaults() {
    std::array<Key, kControlCount> keys{};
    for (const ControlInfo& c : controls()) keys[std::size_t(c.control)] = c.defaultKey;
    return keys;
}

std::optional<Control> KeyBindings::controlOn(Key key) const {
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (keys_[i] == key) return Control(i);
    return std::nullopt;
}

std::optional<std::string> keptKey(Key key) {
    if (key == Key::Escape) return "Escape is the back key.";
    if (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down)
        return "The arrow keys always move the camera.";
    return std::nullopt;
}

std::optional<std::string> KeyBindings::refusal(Control control, Key key) const {
    if (auto kept = keptKey(key)) return kept;
    const std::optional<Control> holder = controlOn(key);
    // A control may be given the key it already has; Space for ClearSelection is refused, since
    // SelectionMode holds it by default.
    if (holder && *holder != control)
        return keyLabel(key) + " is already used for " + std::string(controlInfo(*holder).label) + ".";
    return std::nullopt;
}

std::optional<std::string> KeyBindings::rebind(Control control, Key key) {
    auto refused = refusal(control, key);
    if (!refused) set(control, key);
    return refused;
}

void applyPanKeys(const KeyBindings& bindings, Input& input) {
    // The input receives key values and no link to the bindings, so a later rebind of a pan
    // control needs another call to reach the axes.
    input.setAxisKeys("Horizontal", bindings.key(Control::PanLeft), bindings.key(Control::PanRight));
    input.setAxisKeys("Vertical", bindings.key(Control::PanBack), bindings.key(Control::PanForward));
}

}  // namespace kf
