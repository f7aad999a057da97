#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// One condition of a transition on a parameter of the animator.
struct AnimCondition {
    enum class Kind { IsTrue, IsFalse, Trigger };
    Kind kind = Kind::IsTrue;
    std::string parameter;
};

// A transition between two states (or from any state), taken at once when
// all its conditions hold and, with an exit time, once the source state's
// normalised time has reached it. A trigger it uses is consumed.
struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1.0f;  // normalised time of the source state; below 0: none

    AnimTransition& whenTrue(std::string parameter);
    AnimTransition& whenFalse(std::string parameter);
    AnimTransition& onTrigger(std::string parameter);
    AnimTransition& afterExitTime(float normalizedTime);
};

struct AnimState {
    std::string name;
    float length = 1.0f;  // seconds of the clip at speed 1
    bool loop = true;
    float speed = 1.0f;
};

// An animation state machine shared by every copy of a template: named states
// with their clip length and loop flag, and the transitions between them.
// The first state added is the one an animator starts in.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addState("Idle", 1.0f);
//   c->addState("Attack", 0.8f);
//   c->addTransition("Idle", "Attack").whenTrue("Attacking");
//   c->addTransition("Attack", "Idle").whenFalse("Attacking");
//   c->addTransition("", "Spawn").whenTrue("Spawning");  // "" = from any state
class AnimatorController {
public:
    int addState(std::string name, float length, bool loop = true, float speed = 1.0f);
    // from "" means any state. Unknown state names are a programming error (throws).
    AnimTransition& addTransition(std::string_view from, std::string_view to);

    int stateIndex(std::string_view name) const;  // -1 when unknown
    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<AnimTransition>& transitions() const { return transitions_; }

private:
    int requireState(std::string_view name) const;

    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
};

}  // namespace kf
