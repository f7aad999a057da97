/*
 * Builds one line from the manager's goals and running totals, and writes it each update to the
 * battle box and the mission panel.
 */
#include "battle/MissionProgress.h"

#include <algorithm>
#include <cmath>

#include "battle/ClockText.h"
#include "battle/Manager.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace keepfall {

std::string MissionProgress::text(const Manager& manager) {
    std::string out;
    if (manager.killEnemies >= 1)
        out = "Kills: " + std::to_string(Manager::enemiesKilled(manager.engine())) + " / " + std::to_string(manager.killEnemies);
    // With a 30-second goal and 12.4 s played, 17.6 rounds up to 18 and shows "0:18". The lower
    // bound holds the label at "0:00" when the time is up but kills are still owed.
    if (manager.timeSeconds >= 1) {
        // Rounded up: the goal is met only once the last second has passed.
        const int left = int(std::ceil(std::max(0.0f, float(manager.timeSeconds) - manager.time)));
        out += (out.empty() ? "" : "   ") + std::string("Time left: ") + clockText(left);
    }
    return out;
}

void MissionProgress::update() {
    const Manager* manager = object().get<Manager>();
    if (!manager) return;
    const std::string progress = text(*manager);
    if (kf::Object* o = box.get()) {
        o->setActive(!progress.empty());
        if (auto* label = o->getInChildren<kf::ui::Text>()) label->text = progress;
    }
    if (panelLabel) panelLabel->text = progress;
}

}  // namespace keepfall
