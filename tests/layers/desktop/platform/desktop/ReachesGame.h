#pragma once
// The renderer stands on the engine alone: a game layer is refused.
#include "battle/Character.h"
