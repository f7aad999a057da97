#pragma once
#include <string>

#include <glm/glm.hpp>

#include "content/battle/BattleTuning.h"

namespace kf {
class Object;
}

namespace keepfall {

// The two colours a castle is painted in: its stone and its side's roofs and
// banner. A castle whose side is known only at run time tags those pieces
// with sideTag, so they can be painted then.
struct CastleColours {
    glm::vec4 stone;
    glm::vec4 side;
    std::string sideTag;
};

// Builds what a castle part looks like (a wall with battlements, a round tower
// under a roof, the keep, a gatehouse) under the part, which is scaled to its
// size. Only meshes: the part keeps its own collider and obstacle.
void buildCastlePartLook(kf::Object& part, const tuning::CastlePartValues& plan, const CastleColours& colours);

}  // namespace keepfall
