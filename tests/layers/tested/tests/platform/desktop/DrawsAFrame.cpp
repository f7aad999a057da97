// The renderer's tests with SDL and the renderer: allowed.
#include <SDL2/SDL.h>
#include "platform/desktop/DrawList.h"
