#pragma once
#include "frontend/settings/SideColours.h"

namespace keepfall {

// The side colours the settings offer. Each keeps the own side blue and gives
// the other side a colour told apart from it under the common forms of colour
// blindness (protanopia, deuteranopia, tritanopia) as well as by everyone else:
// the game's red, an orange and a yellow, each against its own blue.
SidePalettes sidePaletteValues();

}  // namespace keepfall
