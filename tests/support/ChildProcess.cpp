#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace keepfall::test {

namespace {
// After its end, how long its last lines may take through the pipe.
constexpr auto kOutputGrace = std::chrono::seconds(5);
// How long a killed program may take to be reaped.
constexpr auto kReapTimeout = std::chrono::seconds(10);
// How often the reader looks whether it should stop, when no output comes.
constexpr int kReaderPollMs = 50;
}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    // Not inherited by the other programs a test starts meanwhile: they would hold the pipe open past its end.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    reader_ = std::thread([this, fd = fds[0]] { read(fd); });
}

ChildProcess::~ChildProcess() {
    signal(SIGKILL);
    waitForExit(Clock::now() + kReapTimeout);
    // Something else may still hold the pipe open: the reader stops regardless.
    stopping_ = true;
    if (reader_.joinable()) reader_.join();
}

void ChildProcess::read(int fd) {
    char buffer[4096];
    while (!stopping_) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, kReaderPollMs);
        if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        append(buffer, std::size_t(n), Clock::now());
    }
    close(fd);
    finish();
}

void ChildProcess::append(const char* bytes, std::size_t size, Clock::time_point at) {
    const std::lock_guard lock(mutex_);
    partial_.append(bytes, size);
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back({partial_.substr(0, end), at});
        partial_.erase(0, end + 1);
    }
    changed_.notify_all();
}

void ChildProcess::finish() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

std::optional<ChildProcess::Line> ChildProcess::findLine(const LineMatch& matches, std::size_t& from) const {
    for (; from < lines_.size(); ++from)
        if (matches(lines_[from].text)) return lines_[from];
    return std::nullopt;
}

std::optional<ChildProcess::Line> ChildProcess::waitForLine(const LineMatch& matches, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    std::size_t from = 0;  // the lines already looked at are not looked at again
    std::optional<Line> found;
    changed_.wait_until(lock, deadline, [&] { return (found = findLine(matches, from)) || ended_; });
    if (!found) found = findLine(matches, from);  // its last lines and its end came together
    return found;
}

std::optional<ChildProcess::Line> ChildProcess::firstLine(const LineMatch& matches) const {
    const std::lock_guard lock(mutex_);
    std::size_t from = 0;
    return findLine(matches, from);
}

std::optional<ChildProcess::Line> ChildProcess::lastLine(const LineMatch& matches) const {
    const std::lock_guard lock(mutex_);
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
        if (matches(line->text)) return *line;
    return std::nullopt;
}

bool ChildProcess::waitForEnd(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [&] { return ended_; });
}

std::optional<int> ChildProcess::waitForExit(Clock::time_point deadline) {
    if (!running()) return waitStatus_;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done != pid_) return std::nullopt;
    waitStatus_ = status;
    waitForEnd(Clock::now() + kOutputGrace);
    return waitStatus_;
}

void ChildProcess::signal(int number) {
    if (running()) ::kill(pid_, number);
}

std::string ChildProcess::output() const {
    const std::lock_guard lock(mutex_);
    std::string all;
    for (const Line& line : lines_) all += line.text + "\n";
    return all + partial_;
}

}  // namespace keepfall::test
