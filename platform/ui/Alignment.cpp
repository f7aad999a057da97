/*
 * Reads the enum as rows of three from the top, so MiddleRight (5) has column 2 and row 1 and
 * gives (1.0, 0.5).
 */
#include "platform/ui/Alignment.h"

namespace kf::ui {

glm::vec2 alignmentFactors(Alignment a) {
    const int i = int(a);
    const float x = float(i % 3) * 0.5f;
    const float y = 1.0f - float(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace kf::ui
