#pragma once
// The battle reaching into the renderer: refused.
#include "platform/desktop/SceneRenderer.h"
