#pragma once

#include "platform/core/EngineSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kf {

// Tells the player, once a run, that progress is not being kept: a box across the top
// of the screen for a few seconds from the frame the store first says so (see
// KeyValueStore::unsavedReason), the same however many writes fail. Adds its box at the
// end of the frame, after the overlay hooks, so the frame's overlay carries it.
class StoreNotice final : public EngineSystem {
public:
    static constexpr double kShownSeconds = 6.0;

    // What the box says for the store's reason.
    static std::string text(const std::string& reason);

    void endFrame(Engine& engine) override;

private:
    std::optional<std::int64_t> shownSince_;  // unscaled clock ticks: a paused battle still shows it
};

} // namespace kf
