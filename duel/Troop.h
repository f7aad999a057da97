#pragma once
#include <cstdint>
#include <string>

#include "platform/core/ObjectRef.h"

namespace kf {
class Prefab;
}

namespace keepfall::duel {

// One deployable unit type of a duel castle, identified by its index in the castle's `troops`.
struct Troop {
    const kf::Prefab* deployableTroops = nullptr;  // its Unit (on itself or a child) gives damage and health
    std::int32_t troopCosts = 0;
    std::string buttonImage;   // sprite name of its button
    kf::ObjectRef button;      // made at initialisation
};

}  // namespace keepfall::duel
