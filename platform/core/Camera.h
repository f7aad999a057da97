#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 at(float t) const { return origin + direction * t; }
};

// A camera looking along its object's forward (+Z). Screen points are pixels
// with the origin at the bottom left; the viewport is a rectangle of the screen
// in 0..1 units.
class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 10.0f;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height of the screen
    glm::vec4 background{0.45f, 0.62f, 0.85f, 1.0f};
    bool clearColour = true;  // false: drawn over what the cameras before it drew
    int depth = 0;  // drawn in increasing depth order
    bool isMain = false;  // the main camera (one per scene)
    // A passing nudge of the view in world units (a blast's shake): what is
    // drawn and what the pointer meets move with it, the transform does not.
    glm::vec3 shake{0.0f};

    // The first active main camera of the scene (or the first active camera).
    static Camera* main(const Scene& scene);

    glm::vec4 pixelRect() const;  // x, y, width, height in pixels
    float aspect() const;
    glm::mat4 view() const;
    glm::mat4 projection() const;

    // x, y in pixels; z the distance in front of the camera along its forward.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    Ray screenPointToRay(const glm::vec2& pixel) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& pixelAndDepth) const;
};

}  // namespace kf
