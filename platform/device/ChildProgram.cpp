/*
 * Starts helper programs with posix_spawn and collects their exit status. startProgram() returns
 * at once with a process id that can go to reapEnded() later, while runProgramWithInput() feeds
 * text to the child's standard input and blocks until it ends. Both send the child's output to
 * /dev/null and expect argv to begin with the program name.
 */
#include "platform/device/ChildProgram.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kf {

namespace {

// posix_spawn file actions, released at the end of the scope.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void silenceOutput()
    {
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    void inputFrom(int fd) { posix_spawn_file_actions_adddup2(&actions_, fd, STDIN_FILENO); }
    void inputFromNowhere() { posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0); }

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

std::optional<pid_t> spawn(const std::vector<std::string>& argv, const SpawnActions& actions)
{
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // These pointers borrow the strings in argv, which outlives the call; the list ends with a
        // null, as exec requires.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ);
    if (error != 0) {
        spdlog::debug("device: cannot start {}: {}", argv[0], std::strerror(error));
        return std::nullopt;
    }
    return pid;
}

// Writes everything, or stops early when the reader has gone. SIGPIPE is held back for the
// duration: a helper that quits without reading must not end the game.
void writeAll(int fd, std::string_view data)
{
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);

    bool readerGone = false;
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            readerGone = errno == EPIPE;
            break;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    if (readerGone) {
        // The failed write left SIGPIPE pending on this thread; it is taken off here, or restoring
        // the mask could deliver it.
        const timespec noWait{};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 reports 137, following the shell's convention.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

std::optional<pid_t> startProgram(const std::vector<std::string>& argv)
{
    SpawnActions actions;
    actions.inputFromNowhere();
    actions.silenceOutput();
    return spawn(argv, actions);
}

std::optional<int> runProgramWithInput(const std::vector<std::string>& argv, std::string_view input)
{
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the child, which would otherwise hold it open and
    // never see the end of its input; the dup2 copy on standard input is not affected.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        spdlog::error("device: cannot make a pipe for {}: {}", argv[0], std::strerror(errno));
        return std::nullopt;
    }
    SpawnActions actions;
    actions.inputFrom(pipeEnds[0]);
    actions.silenceOutput();
    const std::optional<pid_t> pid = spawn(argv, actions);
    // With the parent's read end closed, writing to a child that has gone fails with EPIPE.
    close(pipeEnds[0]);
    if (pid) {
        writeAll(pipeEnds[1], input);
    }
    // Closing the write end signals end of input, so it must come before waitFor().
    close(pipeEnds[1]);
    if (!pid) {
        return std::nullopt;
    }
    return waitFor(*pid);
}

void reapEnded(std::vector<pid_t>& running)
{
    // Zero means still running; an ended child gives its id and an error gives -1, and both leave
    // the list.
    std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace kf
