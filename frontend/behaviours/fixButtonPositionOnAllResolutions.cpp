/*
 * Computes a sideways shift from the screen's aspect ratio and adds it to the object's local x
 * once, at start.
 */
#include "frontend/behaviours/fixButtonPositionOnAllResolutions.h"

#include "platform/core/Engine.h"

namespace keepfall {

float fixButtonPositionOnAllResolutions::shiftFor(float a, float initial, float sceneFix) {
    // An object at x = 0 counts as on the right-hand side.
    const float outward = initial >= 0.0f ? 1.0f : -1.0f;
    if (a > 1.6f && a <= 1.67f) return 0.0f;
    // At x = -5 and a ratio of 1.77 this gives 0.10 * 3.4 * -1 = -0.34, further left.
    if (a > 1.67f && a <= 1.78f) return (a - 1.67f) * 3.4f * outward;
    if (a >= 1.5f && a <= 1.6f) return -(1.67f - a) * 3.0f * outward;
    if (a >= 1.3f && a < 1.5f) return -(1.67f - a) * 5.2f * outward;
    return sceneFix;
}

void fixButtonPositionOnAllResolutions::start() {
    glm::vec3 p = transform().localPosition();
    initialPosition = p.x;
    const kf::Screen& screen = engine().screen();
    // A screen without height gets ratio 0, which matches no range and so keeps the scene's
    // positionFix.
    const float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 0.0f;
    positionFix = shiftFor(aspect, initialPosition, positionFix);
    p.x = initialPosition + positionFix;
    transform().setLocalPosition(p);
}

}  // namespace keepfall
