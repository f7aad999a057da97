#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {
class Engine;
}

namespace keepfall {

// A choice of the two side colours: the player's own side and the other one.
// Each screen shows its own player's side in `own`: in the campaign the
// player's, in a duel this player's (so both players see themselves in their
// own colour, whichever role they have).
struct SidePalette {
    std::string name;
    glm::vec4 own, other;
};

// The palettes the settings offer, the first the default: an engine service
// that the game's content provides.
struct SidePalettes {
    std::vector<SidePalette> choices;
};

// The palette the player chose (the stored "sideColours"), the first where none
// or an unknown one is stored.
const SidePalette& chosenPalette(kf::Engine& engine);
glm::vec4 sideColour(kf::Engine& engine, bool ownSide);

}  // namespace keepfall
