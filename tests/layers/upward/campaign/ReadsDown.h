#pragma once
// The campaign reading the battle below it is allowed.
#include "battle/Manager.h"
