#include "battle/Castle.h"

#include "platform/core/Engine.h"

namespace keepfall {

void Castle::update() {
    if (lives > 0.0f || object().destroyed()) return;
    lives = 0.0f;
    breakApart();
    scene().destroy(object());
}

void Castle::breakApart() {
    if (!fracture) return;
    // The gate's fracture is modelled upright; other parts keep their yaw.
    const bool unturned = object().name() == "Castle gate" || object().name() == "1";
    const glm::quat rotation =
        unturned ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : kf::eulerToQuat({0.0f, transform().eulerAngles().y, 0.0f});
    scene().instantiate(*fracture, transform().position(), rotation);
}

}  // namespace keepfall
