#pragma once
#include <functional>
#include <string>

#include "platform/ui/Placement.h"

namespace kf {
class Engine;
class Object;
namespace ui {
class Button;
}  // namespace ui
}  // namespace kf

namespace keepfall::hud {

// The selection controls' words, shared by the campaign's and the duel's
// battles, whose touch switches behave alike: the hints name the touch ways by
// the captions the player sees on the buttons.

inline constexpr const char* kSelectCaption = "Select units";  // the selection-mode button
inline constexpr const char* kDeployCaption = "Deploy";        // the touch deploy switch

// What a tap does in selection mode, as the tap switch reads.
std::string tapCaption(bool moveSwitch);

// How a player of this input kind sends the selected units, and goes back to deploying.
struct SelectionWays {
    std::string send;
    std::string deployAgain;
};
// With a mouse the keys are the player's own (as bound when the scene is built).
SelectionWays selectionWays(kf::Engine& engine, bool touch);

// The reminder shown on a short tap in selection mode.
std::string selectionModeHint(kf::Engine& engine, bool touch);

// The tap switch: a button whose caption follows `moveSwitch` from the
// battle's start (the switch outlives a battle) and after each press, which
// calls `flip` first.
kf::ui::Button& tapSwitch(kf::Object& group, const bool& moveSwitch, std::function<void()> flip,
                          const kf::ui::Placement& at);

}  // namespace keepfall::hud
