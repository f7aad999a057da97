/*
 * Runs the room server in a forked child and reads its CPU time from the parent. The child starts
 * the server, writes its port to a pipe and serves until SIGTERM sets gStop. The constructor waits
 * up to 10 s for that port, which stays 0 on failure, and the destructor sends the signal and
 * reaps the child.
 */
#include "bench/net/load/ServerChild.h"

#include <csignal>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <chrono>
#include <thread>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "server/core/ServerLog.h"
#include "server/core/host/ShardedServer.h"

namespace kf::bench {

namespace {

volatile std::sig_atomic_t gStop = 0;
void requestStop(int) { gStop = 1; }

[[noreturn]] void runServer(const server::ServerConfig& config, std::size_t shards, int portPipe) {
    // The kernel kills the child if the parent dies without running the destructor, so no server
    // is left behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGTERM, requestStop);
    server::serverLog().set_level(spdlog::level::warn);
    server::ShardedServer roomServer(config, shards);
    std::uint16_t port = roomServer.start() ? roomServer.port() : 0;
    if (write(portPipe, &port, sizeof port) != sizeof port || port == 0) _exit(1);
    close(portPipe);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    roomServer.stop();
    // Skips the exit handlers and stdio buffers copied from the parent by fork, which exit() would
    // run and flush a second time.
    _exit(0);
}

}  // namespace

ServerChild::ServerChild(const server::ServerConfig& config, std::size_t shards) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        runServer(config, shards, fds[1]);
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    if (pid_ > 0 && poll(&ready, 1, 10'000) == 1 && read(fds[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
    close(fds[0]);
}

ServerChild::~ServerChild() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

ServerChild::CpuTime ServerChild::cpuTime() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The process name in parentheses may itself hold spaces or a ')', so fields are counted from
    // the last one; two characters on, field 3 begins.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Fields 3 to 13 come first; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 13; ++i) fields >> field;
    double user = 0.0;
    double system = 0.0;
    fields >> user >> system;
    const double tick = double(sysconf(_SC_CLK_TCK));
    return {user / tick, system / tick};
}

}  // namespace kf::bench
