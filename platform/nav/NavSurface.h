#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// Marks walkable ground for the navigation mesh: a box in the object's local
// axes (`size` full lengths around `center`, scaled with the object) whose
// upward faces agents may walk on. A scene with at least one active NavSurface
// has its navigation mesh baked when it loads.
class NavSurface : public ComponentOf<NavSurface> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace kf
