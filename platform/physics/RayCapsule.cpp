/*
 * Finds where a ray enters an upright capsule by testing its side and two cap spheres separately
 * and keeping the nearest entry. Both functions need a unit direction, since distances are solved
 * directly as t.
 */
#include "platform/physics/RayCapsule.h"

#include <cmath>

namespace kf {

namespace {

// The nearer root t >= 0 of |origin + t dir - centre|^2 = r^2, if any.
std::optional<float> raySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& centre, float r) {
    const glm::vec3 m = origin - centre;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - r * r;
    // The quadratic's leading term is dropped because dir has length one.
    if (c <= 0.0f) return std::nullopt;  // starts inside
    const float disc = b * b - c;
    if (b > 0.0f || disc < 0.0f) return std::nullopt;
    return -b - std::sqrt(disc);
}

}  // namespace

std::optional<RayCapsuleHit> rayCapsule(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float radius,
                                        float halfHeight) {
    const float r2 = radius * radius;
    // Starting inside (within the axis segment's reach) is no hit.
    const glm::vec3 nearestOnAxis{0.0f, glm::clamp(origin.y, -halfHeight, halfHeight), 0.0f};
    if (glm::dot(origin - nearestOnAxis, origin - nearestOnAxis) <= r2) return std::nullopt;

    std::optional<RayCapsuleHit> best;
    auto consider = [&](float t, const glm::vec3& normal) {
        // Cap entries buried inside the capsule lose here, as the true surface is met earlier.
        // With radius and halfHeight 1, straight down from y = 5, the caps give 3 and 5; 3 stays.
        if (t < 0.0f || t > maxDistance || (best && t >= best->distance)) return;
        best = RayCapsuleHit{t, normal};
    };
    // The side: x^2 + z^2 = r^2 between the caps.
    const float a = dir.x * dir.x + dir.z * dir.z;
    // A ray almost parallel to the axis would divide by nearly zero; only the caps can stop it.
    if (a > 1e-12f) {
        const float b = origin.x * dir.x + origin.z * dir.z;
        const float c = origin.x * origin.x + origin.z * origin.z - r2;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            // Negative when starting above a cap within the side's radius; consider drops it.
            const float t = (-b - std::sqrt(disc)) / a;
            const glm::vec3 p = origin + dir * t;
            if (std::abs(p.y) <= halfHeight) consider(t, glm::normalize(glm::vec3(p.x, 0.0f, p.z)));
        }
    }
    for (const float capY : {-halfHeight, halfHeight}) {
        const glm::vec3 centre{0.0f, capY, 0.0f};
        if (const auto t = raySphere(origin, dir, centre, radius)) consider(*t, (origin + dir * *t - centre) / radius);
    }
    return best;
}

}  // namespace kf
