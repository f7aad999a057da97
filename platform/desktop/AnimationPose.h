#pragma once
#include <string_view>

#include <glm/glm.hpp>

namespace kf {

// How a model built of primitives moves in an animation state. The kind comes
// from the state's name (any case): "walk", "run", "move" walk; "attack",
// "fight", "shoot" attack; "spawn", "raise", "rise" rise from the ground;
// "die", "death", "dead" fall over; anything else stands.
enum class PoseKind { Stand, Walk, Attack, Rise, Fall };
PoseKind poseKindOf(std::string_view stateName);

// The offset of the model's root in its own frame at normalised time t of
// the state: the walking bob, the lunge of an attack, rising from below the
// ground, falling over backwards.
glm::mat4 rootPose(PoseKind kind, float t);

// The offset of a named part below the root, in the part's own frame: parts
// named "weapon", "sword", "arm", "axe", "club" or "staff" swing about their
// x axis in an attack; a part named "arrow" is drawn back along -z and loosed;
// a "bow" leans. Other parts keep still.
glm::mat4 partPose(PoseKind kind, float t, std::string_view partName);

}  // namespace kf
