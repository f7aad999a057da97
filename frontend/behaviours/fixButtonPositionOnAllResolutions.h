#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Once, when its scene starts, shifts its object sideways for the screen's
// aspect ratio: wider screens push side buttons outward, narrower ones pull
// them in. Outside the ratios it knows, the scene's `positionFix` is used.
class fixButtonPositionOnAllResolutions : public kf::ComponentOf<fixButtonPositionOnAllResolutions> {
public:
    float initialPosition = 0.0f;
    float positionFix = 0.0f;

    void start() override;

    // The shift for an object at local x `initial` on a screen of aspect `a`;
    // `sceneFix` where no rule applies.
    static float shiftFor(float a, float initial, float sceneFix);
};

}  // namespace keepfall
