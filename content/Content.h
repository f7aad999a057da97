#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

// Registers every scene of the game in its scene-list order, and the
// templates they share. Index 0 is the scene the game starts in.
void registerContent(kf::Engine& engine);

}  // namespace keepfall
