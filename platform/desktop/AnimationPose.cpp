/*
 * Turns a state name, a time and a part name into small matrix offsets, keeping nothing between
 * calls. The name is first reduced to a pose kind; given that kind and the same time, the root and
 * part poses move body and limbs in step. Attack swings share one curve, while rising and falling
 * ease through a clamped step and hold their end.
 */
#include "platform/desktop/AnimationPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace kf {

namespace {

bool contains(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               // Only the text is lowered, so the words searched for must be in lower case.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [text](std::string_view w) { return contains(text, w); });
}

float fract(float t) { return t - std::floor(t); }
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// An attack's shape over one cycle: a quick wind-up, a fast strike, a slow return.
float strike(float t) {
    // The pieces meet at -0.4 (u = 0.35), at 1 (u = 0.5) and at 0 on the wrap, so the swing never
    // jumps. Halfway through the strike, u = 0.425 gives -0.4 + 1.4 * 0.5 = 0.3.
    const float u = fract(t);
    if (u < 0.35f) return -0.4f * smooth(u / 0.35f);
    if (u < 0.5f) return -0.4f + 1.4f * smooth((u - 0.35f) / 0.15f);
    return 1.0f - smooth((u - 0.5f) / 0.5f);
}

}  // namespace

float walkPhase(const glm::vec3& position, const glm::vec3& velocity) {
    constexpr float kStride = 1.2f;  // world units per cycle of two steps
    const glm::vec2 flat{velocity.x, velocity.z};
    const float speed = glm::length(flat);
    if (speed < 1e-4f) return 0.0f;
    // Distance along the heading, in cycles: at x = 3 moving along +x, 3 / 1.2 = 2.5. It may be
    // negative or above 1, which the walk's sines accept.
    return glm::dot(glm::vec2(position.x, position.z), flat / speed) / kStride;
}

PoseKind poseKindOf(std::string_view name) {
    // Words match anywhere in the name and the first group that matches wins: "raise_dead" is
    // Cast, not Fall.
    if (containsAny(name, {"walk", "run", "move"})) return PoseKind::Walk;
    if (containsAny(name, {"attack", "fight", "shoot"})) return PoseKind::Attack;
    if (containsAny(name, {"spawn", "cast", "summon", "raise"})) return PoseKind::Cast;
    if (containsAny(name, {"rise", "emerge"})) return PoseKind::Rise;
    if (containsAny(name, {"die", "death", "dead"})) return PoseKind::Fall;
    return PoseKind::Stand;
}

glm::mat4 rootPose(PoseKind kind, float t) {
    const glm::mat4 I(1.0f);
    switch (kind) {
        case PoseKind::Walk: {
            // Two steps per cycle: the body bobs up on each and sways a little.
            const float step = std::abs(std::sin(glm::two_pi<float>() * t));
            const float sway = std::sin(glm::two_pi<float>() * t) * glm::radians(3.0f);
            return glm::rotate(glm::translate(I, {0, 0.08f * step, 0}), sway, {0, 0, 1});
        }
        case PoseKind::Attack: return glm::translate(I, {0, 0, 0.08f * strike(t)});
        case PoseKind::Cast: return glm::translate(I, {0, 0.15f + 0.05f * std::sin(glm::two_pi<float>() * 2.0f * t), 0});
        case PoseKind::Rise: return glm::translate(I, {0, -1.2f * (1.0f - smooth(t)), 0});
        case PoseKind::Fall:
            return glm::rotate(glm::translate(I, {0, -0.3f * smooth(t), 0}), -glm::half_pi<float>() * smooth(t), {1, 0, 0});
        case PoseKind::Stand: break;
    }
    return I;
}

glm::mat4 partPose(PoseKind kind, float t, std::string_view part) {
    const glm::mat4 I(1.0f);
    if (kind != PoseKind::Attack && kind != PoseKind::Walk && kind != PoseKind::Cast) return I;
    if (containsAny(part, {"weapon", "sword", "arm", "axe", "club", "staff"})) {
        float angle = glm::radians(12.0f) * std::sin(glm::two_pi<float>() * t);  // walking
        if (kind == PoseKind::Attack) angle = glm::radians(80.0f) * strike(t);
        if (kind == PoseKind::Cast) angle = glm::radians(35.0f + 8.0f * std::sin(glm::two_pi<float>() * 2.0f * t));
        return glm::rotate(I, angle, {1, 0, 0});
    }
    if (kind != PoseKind::Attack) return I;
    if (contains(part, "arrow")) {
        // Drawn back over most of the cycle, then loosed: hidden while the shot flies.
        const float u = fract(t);
        // Zero scale collapses the part to a point, which hides it without removing it.
        if (u > 0.8f) return glm::scale(I, glm::vec3(0.0f));
        return glm::translate(I, {0, 0, -0.25f * smooth(u / 0.8f)});
    }
    if (contains(part, "bow")) return glm::rotate(I, glm::radians(8.0f) * smooth(fract(t) / 0.8f), {0, 0, 1});
    return I;
}

}  // namespace kf
