/*
 * Clamps the position against each border object that is set; a missing one leaves its side open.
 */
#include "frontend/camera/CameraBorderRestrict.h"

#include "platform/core/Object.h"

namespace keepfall {

void CameraBorderRestrict::lateUpdate() {
    glm::vec3 p = transform().position();
    if (X1 && p.x <= X1->transform().position().x) p.x = X1->transform().position().x;
    // Runs after the X1 test, so X2 wins if the two are crossed.
    if (X2 && p.x >= X2->transform().position().x) p.x = X2->transform().position().x;
    if (Z1 && p.z <= Z1->transform().position().z) p.z = Z1->transform().position().z;
    if (Z2 && p.z >= Z2->transform().position().z) p.z = Z2->transform().position().z;
    transform().setPosition(p);
}

}  // namespace keepfall
