/*
 * Builds the palettes offered for the two sides, the first from the battle tuning's own colours
 * and the others from fixed ones.
 */
#include "content/frontend/SidePaletteValues.h"

#include "content/battle/BattleTuning.h"

namespace keepfall {

namespace {
// Channels run from 0 to 255: (230, 159, 0) gives about (0.90, 0.62, 0), with alpha 1.
constexpr glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace

SidePalettes sidePaletteValues() {
    const tuning::Battle& b = tuning::battle();
    return {{{"Blue and red", b.playerSideColour, b.enemySideColour, " blue", " red"},
             {"Blue and orange", rgb(0, 114, 178), rgb(230, 159, 0), " blue", " orange"},
             {"Blue and yellow", rgb(40, 60, 160), rgb(240, 220, 80), " blue", " yellow"}}};
}

}  // namespace keepfall
