// An engine bench building the game: refused.
#include "content/GameEngine.h"
