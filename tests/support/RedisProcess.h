#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"

namespace keepfall::test {

// A redis-server of the test's own on a free loopback port, keeping nothing on
// disk. The fleet's tests need it: one that cannot find the program fails and
// says so (scripts/setup installs it), rather than passing unseen.
class RedisProcess {
public:
    RedisProcess();

    // Where it listens, or 0 when it did not come up (why() says why).
    std::uint16_t port() const { return port_; }
    const std::string& why() const { return why_; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    // Stopped mid-flight (SIGSTOP): it holds its connections and answers nothing.
    void freeze();
    void thaw();
    void kill();

private:
    std::optional<ChildProcess> process_;
    std::uint16_t port_ = 0;
    std::string why_;
};

// The full path of a program on PATH, or empty.
std::string findOnPath(const std::string& program);

}  // namespace keepfall::test
