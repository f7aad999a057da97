#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace kf::net::test {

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
    void drain(int fd);
    int endWith(int signal);

    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
};

}  // namespace kf::net::test
