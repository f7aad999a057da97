/*
 * Turns the spinner by a fixed step per update, so its speed follows the frame rate: 300 degrees a
 * second at 60 frames.
 */
#include "frontend/menus/SplashScreen1.h"

#include "platform/core/Object.h"

namespace keepfall {

void SplashScreen1::update() {
    if (kf::Object* spinner = loadingspinner.get()) spinner->transform().rotate({0.0f, 0.0f, kDegreesPerFrame});
}

}  // namespace keepfall
