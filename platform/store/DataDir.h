#pragma once

#include <filesystem>

namespace kf {

// Where the game keeps its store and settings: $XDG_DATA_HOME/keepfall, else
// $HOME/.local/share/keepfall. Not created here; the store creates it when it opens.
std::filesystem::path defaultDataDir();

} // namespace kf
