#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace keepfall::test {

// A keepfall-server process for integration tests, by default on a free loopback port.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args = {"--port", "0"});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port it listens on, or 0 when it did not come up.
    std::uint16_t port() const { return port_; }
    // The port it takes WebSockets on (with --ws-port), or 0.
    std::uint16_t webSocketPort() const { return webSocketPort_; }
    // SIGTERM, then its exit status (-1 if it had to be killed).
    int stop();
    // SIGKILL: gone at once, without a word to its peers.
    void kill();
    // SIGTERM without waiting: the server drains.
    void drain();
    // Its exit status once it has ended by itself within the timeout (-1 if not).
    int waitForExit(std::chrono::milliseconds timeout);
    // Its resident memory now, in kB (0 when it is not running).
    std::size_t residentKb() const;
    std::string output() const;

private:
    int endWith(int signal);

    ChildProcess process_;
    std::uint16_t port_ = 0;
    std::uint16_t webSocketPort_ = 0;
};

}  // namespace keepfall::test
