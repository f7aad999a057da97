/*
 * Runs a state machine over the controller's states, steered by bools and triggers that are
 * created when first set and read as false before that. Each advance() adds scaled time to the
 * current state, then takes at most one transition whose exit time and conditions hold. start()
 * registers the animator with the engine's AnimationSystem and onDestroy() takes it out again.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"

namespace kf {

Animator::Parameter* Animator::find(std::vector<Parameter>& list, std::string_view name) {
    for (Parameter& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::find(const std::vector<Parameter>& list, std::string_view name) const {
    for (const Parameter& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = find(bools_, name)) {
        p->value = value;
        return;
    }
    bools_.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(bools_, name);
    return p && p->value;
}

void Animator::setTrigger(std::string_view name) {
    if (Parameter* p = find(triggers_, name)) {
        p->value = true;
        return;
    }
    triggers_.push_back({std::string(name), true});
}

void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = find(triggers_, name)) p->value = false;
}

bool Animator::triggerSet(std::string_view name) const {
    const Parameter* p = find(triggers_, name);
    return p && p->value;
}

AnimatorStateInfo Animator::currentState() const {
    AnimatorStateInfo info;
    if (!controller || controller->states().empty()) return info;
    const int count = int(controller->states().size());
    // After a swap to a controller with fewer states, state_ can be out of range until the next
    // advance(), so state 0 is reported meanwhile.
    const AnimState& s = controller->states()[std::size_t(state_ < count ? state_ : 0)];
    info.state = &s;
    info.normalizedTime = timeInState_ / s.length;
    // At a normalized time of 2.5 a looping state has phase 0.5, while one that plays once stays
    // at 1.
    info.phase = s.loop ? info.normalizedTime - std::floor(info.normalizedTime) : std::min(info.normalizedTime, 1.0f);
    return info;
}

bool Animator::play(std::string_view stateName) {
    if (!controller) return false;
    // An unknown name leaves the current state running; a known one starts from zero, even if it
    // is already current.
    const int index = controller->stateIndex(stateName);
    if (index < 0) return false;
    enter(index);
    return true;
}

void Animator::enter(int state) {
    state_ = state;
    timeInState_ = 0.0f;
}

bool Animator::conditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        switch (c.kind) {
            case AnimCondition::Kind::IsTrue:
                if (!getBool(c.parameter)) return false;
                break;
            case AnimCondition::Kind::IsFalse:
                if (getBool(c.parameter)) return false;
                break;
            case AnimCondition::Kind::Trigger:
                if (!triggerSet(c.parameter)) return false;
                break;
        }
    }
    return true;
}

bool Animator::canTake(const AnimTransition& t, int current) const {
    // A transition from any state does not re-enter the state it leads to.
    if (t.from == AnimTransition::kAnyState && t.to == current) return false;
    // The time compared is not wrapped, so an exit time of 1.5 holds a loop until halfway through
    // its second pass. A negative exit time means no wait.
    if (t.exitTime >= 0.0f && currentState().normalizedTime < t.exitTime) return false;
    return conditionsHold(t);
}

void Animator::take(const AnimTransition& t) {
    // Only the triggers this transition asked for are spent; others stay set for a later one.
    for (const AnimCondition& c : t.conditions)
        if (c.kind == AnimCondition::Kind::Trigger) resetTrigger(c.parameter);
    enter(t.to);
}

void Animator::start() {
    system_ = &AnimationSystem::of(engine());
    system_->add(*this);
}

void Animator::onDestroy() {
    // Null when the animator is destroyed without having been started.
    if (system_) system_->remove(*this);
}

void Animator::advance(float dt) {
    if (!controller || controller->states().empty()) return;
    if (state_ >= int(controller->states().size())) enter(0);  // the controller was swapped
    const AnimState& s = controller->states()[std::size_t(state_)];
    // Time moves before the transitions are tried, so an exit time reached in this call counts at
    // once.
    timeInState_ += dt * speed * s.speed;

    const AnimTransition* chosen = nullptr;
    // Transitions from any state come before the current state's own, and in each pass the first
    // match in the controller's order wins.
    for (const AnimTransition& t : controller->transitions())
        if (t.from == AnimTransition::kAnyState && canTake(t, state_)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const AnimTransition& t : controller->transitions())
            if (t.from == state_ && canTake(t, state_)) {
                chosen = &t;
                break;
            }
    // Taken after both searches, so one call never chains through two states.
    if (chosen) take(*chosen);
}

}  // namespace kf
