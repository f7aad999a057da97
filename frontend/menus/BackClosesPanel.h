#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Scene;
}

namespace keepfall {

// Marks a panel that the back key closes, as its own close button would: the
// pause menu presses `closeButton` of the topmost open one instead of pausing.
class BackClosesPanel : public kf::ComponentOf<BackClosesPanel> {
public:
    kf::ObjectRef closeButton;

    // Presses the close button of the open panel drawn topmost; false if none is
    // open or none of the open ones' buttons takes a press.
    static bool closeTopmost(const kf::Scene& scene);
};

}  // namespace keepfall
