/*
 * Turns the store's state into at most two boxes at the end of a frame. endFrame fetches the store
 * from the engine, shows the unsaved reason while its time lasts, and puts the waiting message
 * under it, or in the top row once that box is gone.
 */
#include "platform/store/StoreNotice.h"

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>

namespace kf {

namespace {

const OverlayStyle kStyle{{0.35f, 0.05f, 0.05f, 0.85f}, {1.0f, 0.8f, 0.3f, 1.0f}, 2.0f, {}};
constexpr float kWidth = 760.0f;
constexpr float kHeight = 44.0f;
constexpr float kTop = 12.0f;

} // namespace

std::string StoreNotice::text(const std::string& reason) { return "Progress is not being saved: " + reason + "."; }

std::string StoreNotice::waitingText(const std::string& reason)
{
    return "Progress is waiting to be saved" + (reason.empty() ? std::string() : ": " + reason) + ".";
}

void StoreNotice::endFrame(Engine& engine)
{
    const KeyValueStore* store = engine.service<KeyValueStore>();
    if (store == nullptr) {
        return;
    }
    // The reason is tested first, so showUnsaved starts its clock only when there is one.
    const bool unsavedShown = !store->unsavedReason().empty() && showUnsaved(engine, store->unsavedReason());
    if (store->waiting()) {
        show(engine, unsavedShown ? 1 : 0, waitingText(store->waitingReason()));
    }
}

bool StoreNotice::showUnsaved(Engine& engine, const std::string& reason)
{
    const Clock& clock = engine.clock();
    // Never reset, so a reason that comes after the time is over shows no box.
    if (!shownSince_) {
        shownSince_ = clock.unscaledTicks;
    }
    if (clock.unscaledTicks - *shownSince_ > Clock::toTicks(kShownSeconds)) {
        return false;
    }
    show(engine, 0, text(reason));
    return true;
}

void StoreNotice::show(Engine& engine, int row, const std::string& text)
{
    // On a screen 1280 wide the box is 760 wide at x 260; row 1 starts at 12 + 56 = 68.
    const float width = std::min(kWidth, float(engine.screen().width));
    engine.overlay().box({(float(engine.screen().width) - width) / 2.0f, kTop + float(row) * (kHeight + kTop)},
                         {width, kHeight}, kStyle, text);
}

} // namespace kf
