#pragma once

#include "platform/core/EngineSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kf {

// Tells the player about progress the store does not keep, in boxes across the top of
// the screen. That progress is not being kept: once a run, for a few seconds from the
// frame the store first says so (see KeyValueStore::unsavedReason), the same however many
// writes fail. That progress is waiting to be saved: in every frame that ends with writes
// queued (see KeyValueStore::waiting), gone once they are kept. Adds its boxes at the end
// of the frame, after the overlay hooks, so the frame's overlay carries them.
class StoreNotice final : public EngineSystem {
public:
    static constexpr double kShownSeconds = 6.0;

    // What the boxes say for the store's reasons.
    static std::string text(const std::string& reason);
    static std::string waitingText(const std::string& reason);

    void endFrame(Engine& engine) override;

private:
    // False once its time is over.
    bool showUnsaved(Engine& engine, const std::string& reason);
    static void show(Engine& engine, int row, const std::string& text);

    std::optional<std::int64_t> shownSince_;  // unscaled clock ticks: a paused battle still shows it
};

} // namespace kf
