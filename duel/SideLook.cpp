#include "duel/SideLook.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"

namespace keepfall::duel {

void SideLook::paint(bool mastersSide) {
    const glm::vec4& colour = mastersSide ? masterColour : clientColour;
    if (!tag.empty()) paintTagged(object(), colour);
    auto* look = object().getInChildren<kf::MeshModel>();
    if (!look) return;
    for (kf::MeshModel::Piece& piece : look->pieces)
        if (std::find(pieces.begin(), pieces.end(), piece.name) != pieces.end()) piece.colour = colour;
}

void SideLook::paintTagged(kf::Object& o, const glm::vec4& colour) const {
    if (o.tag() == tag)
        if (auto* mesh = o.get<kf::MeshRenderer>()) mesh->material().colour = colour;
    for (kf::Object* child : o.transform().children()) paintTagged(*child, colour);
}

}  // namespace keepfall::duel
