// A menu opening a window of its own: refused.
#include <SDL2/SDL.h>
