#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {
class Object;
}

namespace keepfall {

// Paints what shows an object's side in that side's colour: the pieces of its
// look named in `pieces` (a unit's disc and cloth), and every object at or below
// it tagged `tag`, its mesh or its image (a castle's roofs and banner, a health
// or strength bar).
void paintSide(kf::Object& root, const std::vector<std::string>& pieces, const std::string& tag,
               const glm::vec4& colour);

// On what shows a side known when it is made (the campaign's units, castles and
// bars, the settings' preview): paints it in the colours the player chose
// (sideColour) when it starts, and again when the choice changes (paint).
class SidePaint : public kf::ComponentOf<SidePaint> {
public:
    static constexpr const char* kTag = "Side colour";

    std::vector<std::string> pieces;
    std::string tag = kTag;
    bool ownSide = true;  // the player's side, in the first colour; the enemy's in the second

    void start() override { paint(); }
    void paint();
};

}  // namespace keepfall
