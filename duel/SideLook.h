#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {
class Object;
}

namespace keepfall::duel {

// On a duel unit or castle: paints the pieces of its look that carry its side
// (a unit's cloth and disc, a castle's roofs and banner) in its side's colour
// once it knows its side. One template serves both sides, so the colour is
// set at run time.
class SideLook : public kf::ComponentOf<SideLook> {
public:
    std::vector<std::string> pieces;  // names of the look's pieces that take the colour
    std::string tag;                  // objects below with this tag take it on their mesh
    glm::vec4 masterColour{1, 0, 0, 1}, clientColour{0, 0, 1, 1};

    void paint(bool mastersSide);

private:
    void paintTagged(kf::Object& o, const glm::vec4& colour) const;
};

}  // namespace keepfall::duel
