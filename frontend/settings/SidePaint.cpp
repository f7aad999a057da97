/*
 * Colours an object in two independent ways: by tag through the whole tree, and by piece name in
 * one MeshModel. SidePaint looks its colour up anew at each paint, so calling it again is enough
 * after a change.
 */
#include "frontend/settings/SidePaint.h"

#include <algorithm>

#include "frontend/settings/SideColours.h"
#include "platform/core/Object.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace keepfall {

namespace {
void paintTagged(kf::Object& o, const std::string& tag, const glm::vec4& colour) {
    if (o.tag() == tag) {
        if (auto* mesh = o.get<kf::MeshRenderer>()) mesh->material().colour = colour;
        if (auto* image = o.get<kf::ui::Image>()) image->colour = colour;
    }
    // Goes on below whether or not this object matched, so tagged objects under untagged ones are
    // reached.
    for (kf::Object* child : o.transform().children()) paintTagged(*child, tag, colour);
}
}  // namespace

void paintSide(kf::Object& root, const std::vector<std::string>& pieces, const std::string& tag,
               const glm::vec4& colour) {
    // An empty tag turns off painting by tag.
    if (!tag.empty()) paintTagged(root, tag, colour);
    auto* look = root.getInChildren<kf::MeshModel>();
    if (!look) return;
    for (kf::MeshModel::Piece& piece : look->pieces)
        if (std::find(pieces.begin(), pieces.end(), piece.name) != pieces.end()) piece.colour = colour;
}

void SidePaint::paint() { paintSide(object(), pieces, tag, sideColour(engine(), ownSide)); }

}  // namespace keepfall
