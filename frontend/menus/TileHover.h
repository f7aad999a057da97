#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace keepfall {

// On a flat 3D menu button: lights the tile up while the mouse points at it,
// easing in and out over a few hundredths of a second of real time, as the
// interface's buttons rise (the press itself shows as the button's squash).
// Touch screens have no pointer resting over a tile, so with a finger down
// nothing lights.
class TileHover : public kf::ComponentOf<TileHover> {
public:
    float brighten = 1.3f;
    float easeSeconds = 0.06f;  // time constant of the easing

    void start() override;
    void update() override;
    bool lit() const { return lit_; }
    // How far the light has come on: 0 at rest, 1 fully lit.
    float glow() const { return glow_; }

private:
    bool pointedAt() const;
    void showGlow();

    glm::vec4 restColour_{1.0f};
    bool lit_ = false;
    float glow_ = 0.0f;
};

}  // namespace keepfall
