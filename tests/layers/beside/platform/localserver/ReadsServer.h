#pragma once
// The room server run inside the game reads the server below it: allowed.
#include "server/core/room/RoomCore.h"
