#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

// The duel's one colour rule, the same on both screens: the client's side in
// the first colour of the pair this screen's player chose (blue), the master's
// side in the second (red by default). With the same choice both screens
// agree exactly; a player's choice changes nothing on the other's screen.
glm::vec4 sideColourOf(kf::Engine& engine, bool mastersSide);
// A unit picture ("swordsman") in the colour this screen draws a side in ("swordsman red").
std::string sidePictureOf(kf::Engine& engine, const std::string& picture, bool mastersSide);

// On a duel unit or castle: paints the pieces of its look that carry its side
// (a unit's cloth and disc, a castle's roofs and banner) in its side's colour
// once it knows its side. One template serves both sides, so the colour is
// set at run time.
class SideLook : public kf::ComponentOf<SideLook> {
public:
    std::vector<std::string> pieces;  // names of the look's pieces that take the colour
    std::string tag;                  // objects below with this tag take it on their mesh

    void paint(const glm::vec4& colour);
};

}  // namespace keepfall::duel
