#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace keepfall::test {

// Another program a test starts, its stdout and stderr read as they come on a
// thread of their own, each line with the moment it arrived. Every wait ends
// by a deadline, so a hung program fails a test instead of hanging the suite.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    using LineMatch = std::function<bool(const std::string&)>;

    struct Line {
        std::string text;
        Clock::time_point at;
    };

    // argv[0] is the program's path.
    explicit ChildProcess(std::vector<std::string> argv);
    // Killed if still running, then reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Started and not yet reaped.
    bool running() const { return started() && !waitStatus_; }
    pid_t pid() const { return pid_; }

    // The first line that `matches`, waiting for it until `deadline` or the end of the output.
    std::optional<Line> waitForLine(const LineMatch& matches, Clock::time_point deadline);
    std::optional<Line> firstLine(const LineMatch& matches) const;
    std::optional<Line> lastLine(const LineMatch& matches) const;
    // Whether the output ended (the program and all that shared its pipe closed it) before `deadline`.
    bool waitForEnd(Clock::time_point deadline);
    // Its wait status (as waitpid gives it), once it has ended before `deadline`;
    // its last lines are then read too.
    std::optional<int> waitForExit(Clock::time_point deadline);
    // Sent only while it runs: once reaped, its pid may be another program's.
    void signal(int number);

    std::string output() const;

private:
    void read(int fd);
    void append(const char* bytes, std::size_t size, Clock::time_point at);
    void finish();
    std::optional<Line> findLine(const LineMatch& matches, std::size_t& from) const;

    pid_t pid_ = -1;
    std::optional<int> waitStatus_;
    std::atomic<bool> stopping_ = false;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> lines_;
    std::string partial_;
    bool ended_ = false;
};

}  // namespace keepfall::test
