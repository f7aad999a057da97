#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Placement.h"

namespace keepfall {

// An interface element with a place of its own on a screen taller than wide,
// where its landscape place (the one it was built with) would meet others:
// every frame it takes `portrait` or its landscape place, as the screen stands.
class PortraitPlacement : public kf::ComponentOf<PortraitPlacement> {
public:
    kf::ui::Placement portrait;

    void start() override;
    void lateUpdate() override;

private:
    kf::ui::Placement landscape_;
    bool portraitShown_ = false;
};

}  // namespace keepfall
