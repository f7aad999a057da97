/*
 * Converts between world points and screen pixels. The forward path goes through view, projection
 * and pixel rectangle; the backward path undoes the same steps from a pixel and a depth, so a
 * change to one needs the matching change in the other. Depth runs along the view axis and is
 * positive in front.
 */
#include "platform/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

namespace kf {

// An enabled camera marked main wins; otherwise the first enabled one serves, and null means none
// is enabled.
Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.findObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->isMain) return c;
        if (!first) first = c;
    }
    return first;
}

glm::vec4 Camera::pixelRect() const {
    const Screen& s = engine().screen();
    return {viewport.x * s.width, viewport.y * s.height, viewport.z * s.width, viewport.w * s.height};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    // Shake moves the view without changing the object's transform.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position() + shake) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projection() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 viewPos = view() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection() * viewPos;
    const glm::vec4 r = pixelRect();
    // Guards the division by zero; a point behind the camera still gets pixels, so callers must
    // check that z is positive.
    const float w = orthographic || clip.w == 0.0f ? 1.0f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, viewPos.z};
}

Ray Camera::screenPointToRay(const glm::vec2& pixel) const {
    const glm::vec3 nearPoint = screenToWorldPoint({pixel, nearClip});
    const glm::vec3 farPoint = screenToWorldPoint({pixel, farClip});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& p) const {
    const glm::vec4 r = pixelRect();
    const glm::vec2 ndc{(p.x - r.x) / r.z * 2.0f - 1.0f, (p.y - r.y) / r.w * 2.0f - 1.0f};
    glm::vec3 viewPos;
    if (orthographic) {
        viewPos = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, p.z};
    } else {
        // Half the visible height at depth 1: a 90 degree field gives 1, so depth 10 shows 10
        // units above the centre.
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        viewPos = {ndc.x * tanHalf * aspect() * p.z, ndc.y * tanHalf * p.z, p.z};
    }
    return glm::vec3(glm::inverse(view()) * glm::vec4(viewPos, 1.0f));
}

}  // namespace kf
