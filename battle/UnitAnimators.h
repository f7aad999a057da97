#pragma once
#include <string_view>
#include <vector>

namespace kf {
class Animator;
class Object;
}  // namespace kf

// A unit's animation state machines, campaign and duel alike: every one in
// the unit and its children. The first is the one read, all are written, so
// that a body made of several animated pieces moves as one.
namespace keepfall::UnitAnimators {

std::vector<kf::Animator*> collect(kf::Object& unit);
// The bool of the first machine; false without one.
bool first(const std::vector<kf::Animator*>& animators, std::string_view name);
void setAll(const std::vector<kf::Animator*>& animators, std::string_view name, bool value);

}  // namespace keepfall::UnitAnimators
