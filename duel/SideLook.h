#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

// Whether a side (the master's or the client's) is this player's own.
bool onOwnSide(kf::Engine& engine, bool mastersSide);

// On a duel unit or castle: paints the pieces of its look that carry its side
// (a unit's cloth and disc, a castle's roofs and banner) in its side's colour
// once it knows its side: this player's side in the own colour of the palette
// the player chose, the other side in its other colour. One template serves
// both sides, so the colour is set at run time.
class SideLook : public kf::ComponentOf<SideLook> {
public:
    std::vector<std::string> pieces;  // names of the look's pieces that take the colour
    std::string tag;                  // objects below with this tag take it on their mesh

    void paint(bool mastersSide);
};

}  // namespace keepfall::duel
