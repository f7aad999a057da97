#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace kf {

class AnimationSystem;

// Where an animator is: its current state and how far into it.
struct AnimatorStateInfo {
    const AnimState* state = nullptr;  // nullptr without a controller
    // Time in the state over the clip's length: 0 on entry, 1 at the clip's
    // end; it goes on counting past 1 (the whole part is the loops done).
    float normalizedTime = 0.0f;
    // The point of the clip to show: normalizedTime wrapped into [0, 1) for a
    // looping clip, held at 1 at the end of one that does not loop.
    float phase = 0.0f;

    bool isName(std::string_view name) const { return state && state->name == name; }
};

// An animation state machine on an object: parameters (bools and triggers),
// and the current state of its controller. After every frame's updates it
// advances by the scaled frame time and takes at most one transition (from
// any state first, then from the current state, in the order they were added),
// so parameters set during a frame's updates act in that same frame.
//
//   animator->setBool("Attacking", true);
//   float t = std::fmod(animator->currentState().normalizedTime, 1.0f);
class Animator : public ComponentOf<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;  // multiplies every state's speed

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // false when never set
    // A trigger stays set until a transition uses it (or it is reset).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool triggerSet(std::string_view name) const;

    AnimatorStateInfo currentState() const;
    // Enters a state at once at normalised time 0; false when there is no such state.
    bool play(std::string_view stateName);

    void start() override;
    void onDestroy() override;

private:
    friend class AnimationSystem;
    // The frame's step, from the engine's AnimationSystem.
    void advance(float dt);


    struct Parameter {
        std::string name;
        bool value = false;
    };
    Parameter* find(std::vector<Parameter>& list, std::string_view name);
    const Parameter* find(const std::vector<Parameter>& list, std::string_view name) const;
    bool conditionsHold(const AnimTransition& t) const;
    bool canTake(const AnimTransition& t, int current) const;
    void take(const AnimTransition& t);
    void enter(int state);

    std::vector<Parameter> bools_;
    std::vector<Parameter> triggers_;
    int state_ = 0;
    float timeInState_ = 0.0f;  // seconds, already multiplied by the speeds
    AnimationSystem* system_ = nullptr;  // set when started
    std::size_t systemSlot_ = 0;         // where the system keeps this animator
};

}  // namespace kf
