#pragma once
#include <string>

#include "platform/core/Component.h"

namespace keepfall {

// The frame-time display, switched on and off with F3: frames per second,
// the frame's length in milliseconds and the units on the field, in a box in
// the top left corner. Frame times come from the engine clock (the real
// length of each frame as the engine ran it), averaged over the last second.
class FrameStats : public kf::ComponentOf<FrameStats> {
public:
    bool shown = false;

    void update() override;
    void onOverlay(kf::Overlay& overlay) override;

    // The box's text, as drawn.
    std::string text() const;

private:
    double averageSeconds_ = 0.0;
};

}  // namespace keepfall
