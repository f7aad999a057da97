// The desktop backend with SDL, GL and the engine: allowed.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include "platform/core/Engine.h"
