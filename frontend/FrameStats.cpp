/*
 * Keeps a running average of the frame time in update and, while shown, draws it with the unit
 * count. The average goes on while the box is hidden, so the figures are current when it opens.
 */
#include "frontend/FrameStats.h"

#include <cmath>
#include <cstdio>

#include "frontend/settings/ControlKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Overlay.h"

namespace keepfall {

namespace {
constexpr double kSmoothing = 1.0;  // seconds the average reaches back
const kf::OverlayStyle kBox{{0.0f, 0.0f, 0.0f, 0.6f}, {1.0f, 1.0f, 1.0f, 0.4f}, 1.0f, {}};
}  // namespace

void FrameStats::update() {
    if (controlPressed(engine(), kf::Control::FrameStats)) shown = !shown;
    const double frame = engine().clock().toSeconds(engine().clock().unscaledDeltaTicks);
    // A frame without length would add nothing to the average and is skipped.
    if (frame <= 0.0) return;
    // An average over about a second of frames, whatever the frame rate.
    const double weight = averageSeconds_ > 0.0 ? std::min(1.0, frame / kSmoothing) : 1.0;
    // The first frame is taken whole. After that, an average of 0.020 s meeting a 0.040 s frame
    // has weight 0.04 and moves to 0.0208 s.
    averageSeconds_ += (frame - averageSeconds_) * weight;
}

std::string FrameStats::text() const {
    const int units = int(scene().countWithTag("Knight") + scene().countWithTag("Enemy"));
    char line[96];
    // Before the first measured frame the average is zero, and the rate prints as 0 instead of
    // dividing by it.
    std::snprintf(line, sizeof line, "%.0f fps   %.1f ms   %d units", averageSeconds_ > 0.0 ? 1.0 / averageSeconds_ : 0.0,
                  averageSeconds_ * 1000.0, units);
    return line;
}

void FrameStats::onOverlay(kf::Overlay& overlay) {
    if (shown) overlay.box({16.0f, 150.0f}, {300.0f, 28.0f}, kBox, text());
}

}  // namespace keepfall
