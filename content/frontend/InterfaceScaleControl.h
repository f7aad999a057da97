#pragma once
#include "platform/ui/Placement.h"

namespace kf {
class Object;
}

namespace keepfall {

// The settings panel's interface scale row: a slider from 0.75 to 1.5 at
// `at` on `panel`, its value beside it; `holder` (an object that stays shown
// with the panel's scene) carries what keeps and applies the chosen scale.
void interfaceScaleControl(kf::Object& holder, kf::Object& panel, const kf::ui::Placement& at);

}  // namespace keepfall
