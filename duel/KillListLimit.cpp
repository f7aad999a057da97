#include "duel/KillListLimit.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace keepfall::duel {

void KillListLimit::lateUpdate() {
    int shown = 0;
    for (kf::Object* notice : object().transform().children())
        if (notice->activeSelf()) ++shown;
    for (kf::Object* notice : object().transform().children()) {
        if (shown <= maxShown) return;
        if (!notice->activeSelf()) continue;
        // Hidden at once so this frame's layout skips it; the object goes at the end of the frame.
        notice->setActive(false);
        scene().destroy(*notice);
        --shown;
    }
}

}  // namespace keepfall::duel
