#include "tests/bot/BotProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace keepfall::test {

BotProcess::BotProcess(Options o) {
    std::filesystem::create_directories(o.store);
    std::vector<std::string> args{KEEPFALL_GAME_PATH, "--headless", "--duel", "--bot", "--name", o.name, "--seed",
                                  std::to_string(o.seed), "--speed", "8", "--server",
                                  "127.0.0.1:" + std::to_string(o.port), "--store", o.store.string()};
    args.insert(args.end(), o.extra.begin(), o.extra.end());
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
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    reader_ = std::thread([this, fd = fds[0]] { drain(fd); });
}

BotProcess::~BotProcess() {
    kill();
    if (reader_.joinable()) reader_.join();
}

void BotProcess::drain(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        const auto now = Clock::now();
        const std::lock_guard lock(mutex_);
        partial_.append(buffer, std::size_t(n));
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back({partial_.substr(0, end), now});
            partial_.erase(0, end + 1);
        }
        changed_.notify_all();
    }
    close(fd);
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

std::optional<std::size_t> BotProcess::findLineEnding(const std::vector<std::string>& texts) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        for (std::size_t t = 0; t < texts.size(); ++t)
            if (lines_[i].text.ends_with(texts[t])) return i * texts.size() + t;
    return std::nullopt;
}

std::optional<std::pair<std::string, BotProcess::Clock::time_point>> BotProcess::waitForAny(
    const std::vector<std::string>& texts, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    std::optional<std::size_t> found;
    changed_.wait_until(lock, deadline, [&] { return (found = findLineEnding(texts)) || closed_; });
    if (!found) found = findLineEnding(texts);  // its last lines and its end came together
    if (!found) return std::nullopt;
    return std::pair{texts[*found % texts.size()], lines_[*found / texts.size()].at};
}

std::optional<BotProcess::Clock::time_point> BotProcess::waitForLineEnding(const std::string& text,
                                                                          Clock::time_point deadline) {
    const auto found = waitForAny({text}, deadline);
    if (!found) return std::nullopt;
    return found->second;
}

bool BotProcess::sawLineEnding(const std::string& text) const {
    const std::lock_guard lock(mutex_);
    return findLineEnding({text}).has_value();
}

std::optional<int> BotProcess::waitForExit(Clock::time_point deadline) {
    if (exitStatus_ || pid_ <= 0) return exitStatus_;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done != pid_) return std::nullopt;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Its last lines may still sit in the pipe.
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, Clock::now() + std::chrono::seconds(5), [&] { return closed_; });
    return exitStatus_;
}

void BotProcess::kill() {
    if (pid_ <= 0 || exitStatus_) return;
    ::kill(pid_, SIGKILL);
    waitForExit(Clock::now() + std::chrono::seconds(10));
}

std::string BotProcess::output() const {
    const std::lock_guard lock(mutex_);
    std::string all;
    for (const Line& line : lines_) all += line.text + "\n";
    return all + partial_;
}

nlohmann::json BotProcess::report() const {
    const std::lock_guard lock(mutex_);
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
        if (line->text.starts_with("{")) return nlohmann::json::parse(line->text, nullptr, false);
    return nullptr;
}

std::optional<BotProcess::Clock::time_point> BotProcess::reportTime() const {
    const std::lock_guard lock(mutex_);
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
        if (line->text.starts_with("{")) return line->at;
    return std::nullopt;
}

}  // namespace keepfall::test
