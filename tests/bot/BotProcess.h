#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"

namespace keepfall::test {

// One `keepfall --headless --duel --bot` process against a room server on
// loopback, its store in a directory of its own. Its output (the log and the
// match lines) is read as it comes, each line with the moment it arrived.
class BotProcess {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        std::string name;
        std::uint64_t seed = 1;
        std::uint16_t port = 0;
        std::filesystem::path store;
        std::vector<std::string> extra;  // more command-line flags
    };

    explicit BotProcess(Options options);
    ~BotProcess();
    BotProcess(const BotProcess&) = delete;
    BotProcess& operator=(const BotProcess&) = delete;

    bool started() const { return process_.started(); }
    // When a line that ends in `text` arrived, waiting for it until `deadline`.
    std::optional<Clock::time_point> waitForLineEnding(const std::string& text, Clock::time_point deadline);
    // The first of the lines ending in one of `texts`: which one and when.
    std::optional<std::pair<std::string, Clock::time_point>> waitForAny(const std::vector<std::string>& texts,
                                                                       Clock::time_point deadline);
    bool sawLineEnding(const std::string& text) const;
    // True once the bot waits in the room it made for an opponent, before `deadline`. A
    // bot that searches after that joins this one's room and is its client; searching
    // at the same moment, each might make a room of its own.
    bool waitForItsRoom(Clock::time_point deadline);
    // Its exit status, once it has ended before `deadline`.
    std::optional<int> waitForExit(Clock::time_point deadline);
    // Gone at once: no goodbye to anybody.
    void kill();

    std::string output() const;
    // Its last match line, and when it came (null when none came).
    nlohmann::json report() const;
    std::optional<Clock::time_point> reportTime() const;

private:
    ChildProcess process_;
};

}  // namespace keepfall::test
