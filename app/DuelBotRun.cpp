#include "app/DuelBotRun.h"

#include <chrono>
#include <iostream>
#include <thread>

#include <spdlog/spdlog.h>

#include "app/RunOptions.h"
#include "duel/DuelBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace keepfall {

namespace {
constexpr double kMatchOverheadSeconds = 120.0;  // the search, the waiting room, loading and the result
}  // namespace

int runDuelBot(kf::Engine& engine, const RunOptions& o, double step) {
    kf::ScriptedInput input;
    engine.setInputSource(&input);
    const duel::BotRoom room = o.createRoom ? duel::BotRoom::Create
                               : o.roomCode.empty() ? duel::BotRoom::Random
                                                    : duel::BotRoom::Join;
    duel::DuelBot bot(engine, input, {o.name, o.seed, o.matches, o.botLevel, room, o.roomCode});
    const double gameSeconds = double(o.matches) * (o.seconds + kMatchOverheadSeconds);
    const auto frameLimit = std::uint64_t(gameSeconds / step);
    const auto wallStart = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 1; frame <= frameLimit && !bot.done(); ++frame) {
        bot.think();
        engine.frame(step);
        for (const auto& line : bot.takeReports()) std::cout << line.dump() << std::endl;
        // The room server counts messages in real seconds: a bot far ahead of them would flood it.
        if (o.speed > 0.0)
            std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(double(frame) * step / o.speed));
    }
    if (!bot.done()) spdlog::error("duel bot: {} game seconds passed before its matches were played", gameSeconds);
    return bot.done() && !bot.failed() ? 0 : 1;
}

}  // namespace keepfall
