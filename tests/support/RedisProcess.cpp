/*
 * Finds redis-server on PATH, starts it on a free loopback port and waits for the log line that
 * says it accepts connections. The port is stored only after that line, so a port other than 0
 * means the server came up. The signal methods return without waiting, and do nothing if no
 * process was ever started.
 */
#include "tests/support/RedisProcess.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace keepfall::test {

namespace {

// A TCP port nothing listens on now; redis-server binds it a moment later.
std::uint16_t freeTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    // The zeroed address asks for port 0, so the kernel picks a free one and getsockname reads it
    // back. If either call fails, the result stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/usr/sbin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

RedisProcess::RedisProcess() {
    const std::string program = findOnPath("redis-server");
    if (program.empty()) {
        why_ = "redis-server is not on PATH: scripts/setup installs it";
        return;
    }
    // Another process can take the port between the probe's close and redis-server's own bind, so
    // each of up to three attempts asks for a new port. An attempt waits at most 10 seconds for
    // the ready line.
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
        const std::uint16_t port = freeTcpPort();
        process_.emplace(std::vector<std::string>{program, "--port", std::to_string(port), "--bind", "127.0.0.1",
                                                  "--save", "", "--appendonly", "no", "--protected-mode", "no"});
        const auto ready = process_->waitForLine(
            [](const std::string& line) { return line.find("Ready to accept connections") != std::string::npos; },
            ChildProcess::Clock::now() + std::chrono::seconds(10));
        if (ready) port_ = port;
        else why_ = "redis-server did not come up: " + process_->output();
    }
}

void RedisProcess::freeze() {
    if (process_) process_->signal(SIGSTOP);
}

void RedisProcess::thaw() {
    if (process_) process_->signal(SIGCONT);
}

void RedisProcess::kill() {
    if (process_) process_->signal(SIGKILL);
}

}  // namespace keepfall::test
