#pragma once
#include <ostream>

namespace kf {
class Engine;
}

namespace keepfall {

// Walks the real scene graph headless with scripted presses of the named
// buttons, the way a player would: splash, main menu, level select, a battle,
// its pause menu and settings panel, home to the main menu, the quit panel,
// quit. Prints a JSON line for every step, scene change and call the game made
// to the (scripted) advertising service, each with the game-clock time it
// happened at, and one at the end with the advertising counts and whether the
// game quit. The engine must not have loaded a scene yet. Returns the process
// exit code.
int runTour(kf::Engine& engine, std::ostream& out);

}  // namespace keepfall
