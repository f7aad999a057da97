#pragma once
#include "frontend/settings/SideColours.h"

namespace keepfall {

// The side colours the settings offer. Each has a blue first and a second
// colour told apart from it under the common forms of colour blindness
// (protanopia, deuteranopia, tritanopia) as well as by everyone else: the
// game's red, an orange and a yellow, each against its own blue. The unit
// pictures come in the game's blue and in each second colour (desktop art).
SidePalettes sidePaletteValues();

}  // namespace keepfall
