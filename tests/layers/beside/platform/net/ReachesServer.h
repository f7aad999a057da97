#pragma once
// The engine's client reaching into the room server beside it: refused.
#include "server/core/room/RoomCore.h"
