#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace keepfall {

// The box in which units with nothing left to attack pick wander points.
class WalkArea : public kf::ComponentOf<WalkArea> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 area{10.0f, 10.0f, 10.0f};  // full sizes along x, y and z
};

}  // namespace keepfall
