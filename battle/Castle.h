#pragma once
#include "platform/core/Component.h"

namespace kf {
class Prefab;
}

namespace keepfall {

// One destructible part of a castle (a wall, a tower, the gate), tagged
// "Player Castle" or "Enemy Castle". Units lower its lives; when they run
// out the part breaks into its fracture copy and is gone.
class Castle : public kf::ComponentOf<Castle> {
public:
    float lives = 1000.0f;
    float size = 0.0f;                    // extra reach an attacker gets against this part
    const kf::Prefab* fracture = nullptr;  // broken-part template, may be empty

    void update() override;

private:
    void breakApart();
};

}  // namespace keepfall
