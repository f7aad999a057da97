#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Text;
}

namespace keepfall {

class Manager;

// How far the battle is toward a kill or time goal, kept on screen: the kills
// against the goal and the time left to hold, in the battle panel's box
// (hidden for a battle with neither goal) and on the mission panel. Sits on
// the battle manager's object.
class MissionProgress : public kf::ComponentOf<MissionProgress> {
public:
    kf::ObjectRef box;                 // the battle panel's box, its text a child
    kf::Ref<kf::ui::Text> panelLabel;  // the mission panel's line

    void update() override;

    // "Kills: 12 / 60", "Time left: 2:05", both, or empty for a castle-only battle.
    static std::string text(const Manager& manager);
};

}  // namespace keepfall
