#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace kf::server {

// The operator's HTTP endpoint: GET /metrics answers with the page the source
// makes, on a thread of its own; anything else is 404.
class MetricsServer {
public:
    using PageSource = std::function<std::string()>;

    explicit MetricsServer(PageSource source);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Binds (port 0 picks one) and starts answering; false (logged) when it cannot bind.
    bool start(const std::string& host, std::uint16_t port);
    std::uint16_t port() const { return port_; }
    void stop();

private:
    PageSource source_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::uint16_t port_ = 0;
};

}  // namespace kf::server
