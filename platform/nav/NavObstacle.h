#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// Something agents walk around: a castle part, a rock, a tree. A box in the
// object's local axes (`size` around `center`, scaled with the object; its
// turn about the vertical axis counts). It blocks where it stands when it is
// added (at the bake, or when created later) and stops blocking when its
// object is destroyed or hidden or the component is disabled; showing or
// enabling it again blocks again. Agents' paths are re-planned around the change.
class NavObstacle : public ComponentOf<NavObstacle> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void awake() override;
    void onDestroy() override;
};

}  // namespace kf
