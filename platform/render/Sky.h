#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// The sky behind a scene's perspective cameras, painted by the renderer
// where nothing else is drawn: a gradient from the horizon up to the zenith,
// the sun where the scene's sun light comes from, and clouds drifting with
// the game's clock (so a paused game holds them). With fog on, the horizon
// fades into the fog's colour, so far ground and sky meet. The first active
// sky in the scene is drawn; without one, cameras clear to their background.
class Sky : public ComponentOf<Sky> {
public:
    glm::vec4 zenith{0.30f, 0.52f, 0.86f, 1.0f};
    glm::vec4 horizon{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 clouds{1.0f, 1.0f, 1.0f, 1.0f};
    float cloudCover = 0.45f;        // 0 clear .. 1 overcast
    glm::vec2 wind{1.5f, 0.6f};      // how the clouds drift, cloud widths a minute
};

}  // namespace kf
