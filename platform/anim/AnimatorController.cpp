/*
 * Builds the table of states and transitions that an animator runs through. States go in first,
 * since addTransition turns names into indices at once and throws on a name it can't find. Its
 * result is the stored transition itself, so the calls chained onto it add their conditions and
 * exit time straight to the table.
 */
#include "platform/anim/AnimatorController.h"

#include <stdexcept>

namespace kf {

AnimTransition& AnimTransition::whenTrue(std::string parameter) {
    conditions.push_back({AnimCondition::Kind::IsTrue, std::move(parameter)});
    return *this;
}

AnimTransition& AnimTransition::whenFalse(std::string parameter) {
    conditions.push_back({AnimCondition::Kind::IsFalse, std::move(parameter)});
    return *this;
}

AnimTransition& AnimTransition::onTrigger(std::string parameter) {
    conditions.push_back({AnimCondition::Kind::Trigger, std::move(parameter)});
    return *this;
}

AnimTransition& AnimTransition::afterExitTime(float normalizedTime) {
    exitTime = normalizedTime;
    return *this;
}

int AnimatorController::addState(std::string name, float length, bool loop, float speed) {
    // Written as a negated test so that NaN is refused along with 0 and below.
    if (!(length > 0.0f)) throw std::invalid_argument("animation state \"" + name + "\" needs a clip length above 0");
    states_.push_back({std::move(name), length, loop, speed});
    return int(states_.size()) - 1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::requireState(std::string_view name) const {
    const int index = stateIndex(name);
    if (index < 0) throw std::invalid_argument("no animation state \"" + std::string(name) + "\"");
    return index;
}

AnimTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    AnimTransition t;
    t.from = from.empty() ? AnimTransition::kAnyState : requireState(from);
    t.to = requireState(to);
    transitions_.push_back(std::move(t));
    // The reference points into the vector, which the next addTransition may reallocate: finish
    // the chain before adding another.
    return transitions_.back();
}

}  // namespace kf
