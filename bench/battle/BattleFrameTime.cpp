// The mean frame time of a 200-unit battle in which every unit fights (as
// BM_BattleFrame's), as one JSON line: a plain program
// (no benchmark library) so that the same code runs on the desktop and in the
// browser's page, on one thread in both.
#include <chrono>
#include <iostream>

#include <nlohmann/json.hpp>

#include "bench/battle/BattleSetup.h"

int main() {
    constexpr int kUnits = 200, kFrames = 240;
    auto engine = keepfall::bench::engagedBattle(kUnits, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) engine->frame(keepfall::bench::kStep);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << nlohmann::json{{"units", kUnits}, {"frames", kFrames}, {"frameMs", ms / kFrames}}.dump() << std::endl;
    return 0;
}
