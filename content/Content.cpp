#include "content/Content.h"

#include "platform/core/Engine.h"

namespace keepfall {

void registerContent(kf::Engine& engine) {
    (void)engine;
    // One line per scene, in scene-list order.
}

}  // namespace keepfall
