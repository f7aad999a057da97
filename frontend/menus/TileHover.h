#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace keepfall {

// On a flat 3D menu button: lights the tile up while the mouse points at it
// (the press itself shows as the button's squash). Touch screens have no
// pointer resting over a tile, so with a finger down nothing lights.
class TileHover : public kf::ComponentOf<TileHover> {
public:
    float brighten = 1.3f;

    void start() override;
    void update() override;
    bool lit() const { return lit_; }

private:
    glm::vec4 restColour_{1.0f};
    bool lit_ = false;
};

}  // namespace keepfall
