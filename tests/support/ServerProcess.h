#pragma once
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
    // SIGTERM, then its exit status (-1 if it had to be killed).
    int stop();
    // SIGKILL: gone at once, without a word to its peers.
    void kill();
    // Its resident memory now, in kB (0 when it is not running).
    std::size_t residentKb() const;
    std::string output() const;

private:
    int endWith(int signal);

    ChildProcess process_;
    std::uint16_t port_ = 0;
};

}  // namespace keepfall::test
