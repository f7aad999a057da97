#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// A light at its object's transform, shining along its forward (+Z) axis for
// directional and spot lights (the sun, the bomb range marker).
class Light : public ComponentOf<Light> {
public:
    enum class Type { Directional, Spot, Point };

    Type type = Type::Directional;
    glm::vec4 colour{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // world units (spot and point)
    float spotAngle = 30.0f;  // full cone angle, degrees
    bool castShadows = false;

    bool lit() const { return activeAndEnabled(); }
};

}  // namespace kf
