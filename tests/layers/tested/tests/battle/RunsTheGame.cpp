// A battle test runs the whole game and uses the common test tools: allowed.
#include "content/GameEngine.h"
#include "frontend/camera/CamController.h"
#include "tests/support/EngineFixture.h"
