#pragma once
#include <cmath>
#include <cstdint>

namespace kf {

// The game clock. Time is kept in integer microsecond ticks so that waits and
// repeating timers land on the same frame however long a run is.
struct Clock {
    static constexpr std::int64_t kTicksPerSecond = 1'000'000;
    static std::int64_t toTicks(double seconds) { return std::llround(seconds * kTicksPerSecond); }
    static double toSeconds(std::int64_t ticks) { return double(ticks) / kTicksPerSecond; }

    float timeScale = 1.0f;
    std::int64_t scaledTicks = 0;     // game time since start, scaled
    std::int64_t unscaledTicks = 0;   // real frame time since start
    std::int64_t deltaTicks = 0;      // this frame, scaled
    std::int64_t unscaledDeltaTicks = 0;
    std::uint64_t frameCount = 0;

    float deltaTime() const { return float(toSeconds(deltaTicks)); }
    float unscaledDeltaTime() const { return float(toSeconds(unscaledDeltaTicks)); }
    double time() const { return toSeconds(scaledTicks); }
    double unscaledTime() const { return toSeconds(unscaledTicks); }

    // Counts a new frame (its input is polled under this number).
    void beginFrame() { ++frameCount; }
    // Moves time on by the frame's real length, scaled by the time scale.
    void advance(std::int64_t realTicks) {
        unscaledDeltaTicks = realTicks;
        unscaledTicks += realTicks;
        deltaTicks = timeScale > 0.0f ? std::llround(double(realTicks) * timeScale) : 0;
        scaledTicks += deltaTicks;
    }
};

}  // namespace kf
