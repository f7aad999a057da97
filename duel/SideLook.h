#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace keepfall::duel {

// On a duel unit: paints the pieces of its look that carry its side (the
// body's cloth, the disc under it) in its side's colour once the unit knows
// its side. One template serves both sides, so the colour is set at run time.
class SideLook : public kf::ComponentOf<SideLook> {
public:
    std::vector<std::string> pieces;  // names of the look's pieces that take the colour
    glm::vec4 masterColour{1, 0, 0, 1}, clientColour{0, 0, 1, 1};

    void paint(bool mastersSide);
};

}  // namespace keepfall::duel
