// An engine test reaching into the game, in angle brackets: refused.
#include <battle/Character.h>
