// A room server test reading the engine's test tools beside it: refused.
#include "tests/platform/net/support/TestWorld.h"
