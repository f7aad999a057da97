#pragma once
// The room server reaching into the engine beside it: refused.
#include "platform/net/NetworkClient.h"
