/*
 * Maps the master's or client's side to the palette this player chose.
 */
#include "duel/SideLook.h"

#include "frontend/settings/SideColours.h"
#include "frontend/settings/SidePaint.h"

namespace keepfall::duel {

// The flag is inverted because sideColour() is asked about the client's side.
glm::vec4 sideColourOf(kf::Engine& engine, bool mastersSide) { return sideColour(engine, !mastersSide); }

std::string sidePictureOf(kf::Engine& engine, const std::string& picture, bool mastersSide) {
    const SidePalette& palette = chosenPalette(engine);
    // The palette's text is a suffix: "swordsman" plus " red" names "swordsman red".
    return picture + (mastersSide ? palette.secondPictures : palette.firstPictures);
}

void SideLook::paint(const glm::vec4& colour) { paintSide(object(), pieces, tag, colour); }

}  // namespace keepfall::duel
