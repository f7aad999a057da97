/*
 * Asks the engine to quit on the key's press, not while it is held.
 */
#include "frontend/menus/QuitOnEscapeOrBack.h"

#include "platform/core/Engine.h"

namespace keepfall {

void QuitOnEscapeOrBack::update() {
    if (engine().input().backKeyDown()) engine().requestQuit();
}

}  // namespace keepfall
