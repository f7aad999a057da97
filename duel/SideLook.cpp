#include "duel/SideLook.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/render/MeshModel.h"

namespace keepfall::duel {

void SideLook::paint(bool mastersSide) {
    auto* look = object().getInChildren<kf::MeshModel>();
    if (!look) return;
    const glm::vec4& colour = mastersSide ? masterColour : clientColour;
    for (kf::MeshModel::Piece& piece : look->pieces)
        if (std::find(pieces.begin(), pieces.end(), piece.name) != pieces.end()) piece.colour = colour;
}

}  // namespace keepfall::duel
