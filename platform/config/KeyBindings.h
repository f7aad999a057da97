#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Input.h"

namespace kf {

// The desktop controls a player may put on other keys.
enum class Control : std::uint8_t { PanLeft, PanRight, PanForward, PanBack, SelectionMode, ClearSelection, FrameStats, Count };

struct ControlInfo {
    Control control;
    std::string_view name;   // its key in keepfall.toml's [keys]
    std::string_view label;  // as the settings panel shows it
    Key defaultKey;
};
inline constexpr std::size_t kControlCount = std::size_t(Control::Count);
const std::array<ControlInfo, kControlCount>& controls();
const ControlInfo& controlInfo(Control control);

// A key as a player reads it: "Space", "X", "F3", "Left".
std::string keyLabel(Key key);

// Which key does each control, one key each, no key doing two. Escape stays
// the back key and the arrow keys always pan the camera, so neither is bound.
class KeyBindings {
public:
    Key key(Control control) const { return keys_[std::size_t(control)]; }
    // The control on `key`, if any.
    std::optional<Control> controlOn(Key key) const;

    // Why `key` cannot do `control`, in the player's words; nothing when it can.
    std::optional<std::string> refusal(Control control, Key key) const;
    // Puts `control` on `key` unless refused; the refusal.
    std::optional<std::string> rebind(Control control, Key key);
    // Whatever the other bindings are: for reading a file, which checks duplicates itself.
    void set(Control control, Key key) { keys_[std::size_t(control)] = key; }
    void resetToDefaults() { *this = KeyBindings{}; }

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<Key, kControlCount> keys_ = defaults();
    static std::array<Key, kControlCount> defaults();
};

// Why no control may be put on `key` (the back key, the arrows); nothing when one may.
std::optional<std::string> keptKey(Key key);

// The pan controls and the fixed arrows become the input's "Horizontal" and "Vertical" axes.
void applyPanKeys(const KeyBindings& bindings, Input& input);

}  // namespace kf
