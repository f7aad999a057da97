#pragma once

namespace kf {
class Object;
}

namespace keepfall {

// The settings panel's "Keys panel" (a KeyRebinding) inside its card `content`:
// a row a desktop control, its name and a button with its key, then "Reset
// keys" and the line that says why a key was refused.
kf::Object& buildKeysPanel(kf::Object& content);

}  // namespace keepfall
