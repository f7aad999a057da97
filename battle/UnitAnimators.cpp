/*
 * Gathers the animators of a unit's object tree into a list that the other functions read or
 * write.
 */
#include "battle/UnitAnimators.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"

namespace keepfall::UnitAnimators {

namespace {
// Depth first, an object's own animators before its children's, so the front entry belongs to the
// unit itself whenever it has one.
void collectInto(kf::Object& o, std::vector<kf::Animator*>& out) {
    for (kf::Animator* a : o.getAll<kf::Animator>()) out.push_back(a);
    for (kf::Object* child : o.transform().children()) collectInto(*child, out);
}
}  // namespace

std::vector<kf::Animator*> collect(kf::Object& unit) {
    std::vector<kf::Animator*> out;
    collectInto(unit, out);
    return out;
}

bool first(const std::vector<kf::Animator*>& animators, std::string_view name) {
    return !animators.empty() && animators.front()->getBool(name);
}

void setAll(const std::vector<kf::Animator*>& animators, std::string_view name, bool value) {
    for (kf::Animator* a : animators) a->setBool(name, value);
}

}  // namespace keepfall::UnitAnimators
