#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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

    bool started() const { return pid_ > 0; }
    // When a line that ends in `text` arrived, waiting for it until `deadline`.
    std::optional<Clock::time_point> waitForLineEnding(const std::string& text, Clock::time_point deadline);
    // The first of the lines ending in one of `texts`: which one and when.
    std::optional<std::pair<std::string, Clock::time_point>> waitForAny(const std::vector<std::string>& texts,
                                                                       Clock::time_point deadline);
    bool sawLineEnding(const std::string& text) const;
    // Its exit status, once it has ended before `deadline`.
    std::optional<int> waitForExit(Clock::time_point deadline);
    // Gone at once: no goodbye to anybody.
    void kill();

    std::string output() const;
    // Its last match line, and when it came (null when none came).
    nlohmann::json report() const;
    std::optional<Clock::time_point> reportTime() const;

private:
    struct Line {
        std::string text;
        Clock::time_point at;
    };
    void drain(int fd);
    std::optional<std::size_t> findLineEnding(const std::vector<std::string>& texts) const;

    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> lines_;
    std::string partial_;
    bool closed_ = false;
};

}  // namespace keepfall::test
