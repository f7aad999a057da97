/*
 * Works along x alone: the castles' mean x values tell which way the enemy lies, and the player's
 * foremost part marks the front.
 */
#include "battle/FieldEntryPoint.h"

#include <algorithm>
#include <optional>

#include "platform/core/Scene.h"

namespace keepfall {

namespace {
std::optional<float> meanX(const kf::Scene& scene, std::string_view tag) {
    const auto parts = scene.findWithTag(tag);
    if (parts.empty()) return std::nullopt;
    float sum = 0.0f;
    for (const kf::Object* part : parts) sum += part->transform().position().x;
    return sum / float(parts.size());
}
}  // namespace

glm::vec3 fieldEntryPoint(const kf::Scene& scene, glm::vec3 point, float clearance) {
    const std::optional<float> own = meanX(scene, "Player Castle"), enemy = meanX(scene, "Enemy Castle");
    if (!own || !enemy || *own == *enemy) return point;
    const float toward = *enemy > *own ? 1.0f : -1.0f;
    float front = *own;
    for (const kf::Object* part : scene.findWithTag("Player Castle"))
        front = toward > 0.0f ? std::max(front, part->transform().position().x) : std::min(front, part->transform().position().x);
    // With own parts at x 0 and 10, the enemy at 50 and a clearance of 3, the front is 10: a point
    // at x 4 moves to 13, one at 12 stays.
    if ((point.x - front) * toward < 0.0f) point.x = front + toward * clearance;
    return point;
}

}  // namespace keepfall
