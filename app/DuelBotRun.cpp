#include "app/DuelBotRun.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <spdlog/spdlog.h>

#include "app/RunOptions.h"
#include "duel/DuelBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace keepfall {

namespace {
constexpr double kMatchOverheadSeconds = 120.0;  // the search, the waiting room, loading and the result
// In the page, at "as fast as it runs", the frames one browser frame plays: the
// browser delivers the room service's messages only between its own frames.
constexpr std::uint64_t kPageFramesUnpaced = 8;

using Clock = std::chrono::steady_clock;

// The bot's matches, a frame at a time, paced to its speed on the real clock.
class BotRun {
public:
    BotRun(kf::Engine& engine, const RunOptions& o, double step)
        : engine_(engine), options_(o), step_(step), bot_(engine, input_, botOptions(o)),
          frameLimit_(std::uint64_t(double(o.matches) * (o.seconds + kMatchOverheadSeconds) / step)) {
        engine.setInputSource(&input_);
    }

    // The frames due by now; the exit code once the run is over.
    std::optional<int> play(std::uint64_t unpacedFrames) {
        const std::uint64_t due = options_.speed > 0.0 ? framesDue() : frame_ + unpacedFrames;
        while (frame_ < due && frame_ < frameLimit_ && !bot_.done()) step();
        if (frame_ < frameLimit_ && !bot_.done()) return std::nullopt;
        if (!bot_.done()) {
            spdlog::error("duel bot: {} game seconds passed before its matches were played", double(frameLimit_) * step_);
        }
        return bot_.done() && !bot_.failed() ? 0 : 1;
    }

    // When the next frame is due.
    Clock::time_point nextFrameAt() const {
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(double(frame_) * step_ / options_.speed));
    }

private:
    static duel::DuelBotOptions botOptions(const RunOptions& o) {
        const duel::BotRoom room = o.createRoom ? duel::BotRoom::Create
                                   : o.roomCode.empty() ? duel::BotRoom::Random
                                                        : duel::BotRoom::Join;
        return {o.name, o.seed, o.matches, o.botLevel, room, o.roomCode};
    }

    // The room server counts messages in real seconds: a bot far ahead of them would flood it.
    std::uint64_t framesDue() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        return std::uint64_t(seconds * options_.speed / step_) + 1;
    }

    void step() {
        bot_.think();
        engine_.frame(step_);
        ++frame_;
        for (const auto& line : bot_.takeReports()) std::cout << line.dump() << std::endl;
    }

    kf::Engine& engine_;
    const RunOptions& options_;
    double step_;
    kf::ScriptedInput input_;
    duel::DuelBot bot_;
    std::uint64_t frameLimit_;
    std::uint64_t frame_ = 0;
    Clock::time_point start_ = Clock::now();
};

#ifdef __EMSCRIPTEN__
void browserFrame(void* run) {
    auto* current = static_cast<BotRun*>(run);
    if (const std::optional<int> code = current->play(kPageFramesUnpaced)) {
        emscripten_cancel_main_loop();
        delete current;
        emscripten_force_exit(*code);
    }
}
#endif

}  // namespace

int runDuelBot(kf::Engine& engine, const RunOptions& o, double step) {
    auto run = std::make_unique<BotRun>(engine, o, step);
#ifdef __EMSCRIPTEN__
    // The page never returns here: each browser frame plays the frames due, and
    // the room service's messages come in between.
    emscripten_set_main_loop_arg(browserFrame, run.release(), 0, true);
    return 0;
#else
    for (;;) {
        if (const std::optional<int> code = run->play(1)) return *code;
        if (o.speed > 0.0) std::this_thread::sleep_until(run->nextFrameAt());
    }
#endif
}

}  // namespace keepfall
