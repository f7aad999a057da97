// The whole frame of a 200-unit battle in which every unit fights: the update and
// the drawing, the GPU's work waited for by reading a pixel back, as one JSON line
// with the update's share apart. The same program on the desktop (SDL's window,
// GLES 3) and in the page (WebGL 2), on one thread in both, so that the two can be
// set side by side on the same software renderer.
#include <chrono>
#include <cstdint>
#include <iostream>

#include <nlohmann/json.hpp>

#include "bench/battle/BattleSetup.h"
#include "platform/desktop/DesktopFrame.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/Window.h"

int main() {
    constexpr int kUnits = 200, kFrames = 120, kWarmUpFrames = 3;
    constexpr int kWidth = 960, kHeight = 540;
    kf::Window window({"battle", kWidth, kHeight, false, true});
    auto engine = keepfall::bench::engagedBattle(kUnits, 1);
    kf::DesktopFrame frame(*engine);
    const glm::ivec2 size = window.drawableSize();
    engine->screen().width = size.x;
    engine->screen().height = size.y;
    using Clock = std::chrono::steady_clock;
    Clock::duration updating{};
    const auto drawOne = [&] {
        const auto start = Clock::now();
        engine->frame(keepfall::bench::kStep);
        updating += Clock::now() - start;
        frame.draw(size);
        std::uint8_t pixel[4];
        kf::gl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) drawOne();
    updating = {};
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) drawOne();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double updateMs = std::chrono::duration<double, std::milli>(updating).count();
    std::cout << nlohmann::json{{"units", kUnits},
                                {"frames", kFrames},
                                {"size", std::to_string(size.x) + "x" + std::to_string(size.y)},
                                {"samples", frame.samples()},
                                {"frameMs", ms / kFrames},
                                {"updateMs", updateMs / kFrames}}
                     .dump()
              << std::endl;
    return 0;
}
