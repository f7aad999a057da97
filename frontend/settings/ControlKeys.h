#pragma once
#include "platform/config/KeyBindings.h"

namespace kf {
class Engine;
}

namespace keepfall {

// The key a desktop control is on now: the player's binding (keepfall.toml's
// [keys], changed in the settings panel), read at the moment of use so that a
// change holds at once, mid-battle included.
kf::Key controlKey(kf::Engine& engine, kf::Control control);
// The control's key went down this frame, the settings panel closed: while it
// is open its keys page may be taking that key for another control.
bool controlPressed(kf::Engine& engine, kf::Control control);

}  // namespace keepfall
