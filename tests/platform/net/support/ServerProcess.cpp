#include "tests/platform/net/support/ServerProcess.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string_view>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kf::net::test {

namespace {
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);

// The port of the server's "listening on" line, 0 before it is printed. Read by
// hand: GCC 12 warns falsely (-Wmaybe-uninitialized) inside std::regex's automaton.
std::uint16_t listeningPort(std::string_view output) {
    constexpr std::string_view kListening = "listening on 127.0.0.1:";
    const std::size_t at = output.find(kListening);
    if (at == std::string_view::npos) return 0;
    const char* digits = output.data() + at + kListening.size();
    std::uint16_t port = 0;
    std::from_chars(digits, output.data() + output.size(), port);
    return port;
}
}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> serverArgs) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args{KEEPFALL_SERVER_PATH, "--bind", "127.0.0.1"};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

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

    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kStartTimeout, [&] {
        port_ = listeningPort(output_);
        return port_ != 0 || closed_;
    });
}

ServerProcess::~ServerProcess() {
    stop();
    if (reader_.joinable()) reader_.join();
}

void ServerProcess::drain(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        const std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
        changed_.notify_all();
    }
    close(fd);
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        status = -1;
    }
    pid_ = -1;
    // The process is gone, but its last lines may still sit in the pipe: wait
    // until the reader has met the end, so output() holds everything it wrote.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kStopTimeout, [&] { return closed_; });
    return status == -1 ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

std::size_t ServerProcess::residentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmRSS:") {
            std::size_t kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

std::string ServerProcess::output() const {
    const std::lock_guard lock(mutex_);
    return output_;
}

}  // namespace kf::net::test
