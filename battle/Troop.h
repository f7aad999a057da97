#pragma once
#include <cstdint>
#include <string>

#include "platform/core/ObjectRef.h"

namespace kf {
class Prefab;
}

namespace keepfall {

// One deployable unit type; its index in the unit list identifies it everywhere.
struct Troop {
    const kf::Prefab* deployableTroops = nullptr;  // the unit's template
    std::int32_t troopCosts = 0;                   // gold price
    std::string buttonImage;                       // the button's picture (a sprite name)
    kf::ObjectRef button;                          // made when the buttons are built
};

}  // namespace keepfall
