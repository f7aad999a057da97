#pragma once
#include <string_view>

#include <glm/glm.hpp>

namespace kf {

// How a model built of primitives moves in an animation state. The kind comes
// from the state's name (any case): "walk", "run", "move" walk; "attack",
// "fight", "shoot" attack; "spawn", "cast", "summon", "raise" cast (a caster
// raising skeletons); "rise", "emerge" rise from the ground; "die", "death",
// "dead" fall over; anything else stands. A standing model that moves (its
// path-finding agent has a velocity) walks.
enum class PoseKind { Stand, Walk, Attack, Cast, Rise, Fall };
PoseKind poseKindOf(std::string_view stateName);

// The walking cycle of a model moving along `velocity`: taken from how far it
// has come along its way, so the steps keep pace with the ground without any
// state kept between frames.
float walkPhase(const glm::vec3& position, const glm::vec3& velocity);

// The offset of the model's root in its own frame at normalised time t of
// the state: the walking bob, the lunge of an attack, the caster's hover,
// rising from below the ground, falling over backwards.
glm::mat4 rootPose(PoseKind kind, float t);

// The offset of a named part below the root, in the part's own frame: parts
// named "weapon", "sword", "arm", "axe", "club" or "staff" swing about their
// x axis in an attack (their top toward the front) and a little in a walk,
// and are held out to the front while casting; a part named "arrow" is drawn back along -z and loosed; a "bow"
// leans. Other parts keep still.
glm::mat4 partPose(PoseKind kind, float t, std::string_view partName);

}  // namespace kf
