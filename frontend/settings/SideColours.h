#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {
class Engine;
}

namespace keepfall {

// A choice of the two side colours: the first (blue in every pair) and the
// second. The campaign shows the player's side in the first and the enemy in
// the second; a duel shows the client's side in the first and the master's in
// the second on both screens, so a side looks the same to both players.
struct SidePalette {
    std::string name;
    glm::vec4 first, second;
    // The unit pictures in each colour are the type's picture and this ("swordsman red").
    std::string firstPictures, secondPictures;
};

// The palettes the settings offer, the first the default: an engine service
// that the game's content provides.
struct SidePalettes {
    std::vector<SidePalette> choices;
};

// The palette the player chose (the stored "sideColours"), the first where none
// or an unknown one is stored.
const SidePalette& chosenPalette(kf::Engine& engine);
// The chosen pair's first colour or its second.
glm::vec4 sideColour(kf::Engine& engine, bool first);

}  // namespace keepfall
