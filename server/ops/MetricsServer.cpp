/*
 * Serves the metrics page over HTTP: start binds on the caller's thread, so failure is known at
 * once, and then answers on a thread of its own.
 */
#include "server/ops/MetricsServer.h"

#include <httplib.h>

#include "server/core/ServerLog.h"

namespace kf::server {

MetricsServer::MetricsServer(PageSource source) : source_(std::move(source)), http_(std::make_unique<httplib::Server>()) {
    // The source runs on the HTTP server's threads, so it must be fit to be called from there.
    http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(source_(), "text/plain; version=0.0.4; charset=utf-8");
    });
}

MetricsServer::~MetricsServer() { stop(); }

bool MetricsServer::start(const std::string& host, std::uint16_t port) {
    // Both ways of binding end in one number: the port in use, or -1 on failure.
    const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        serverLog().error("metrics: cannot listen on {}:{}", host, port);
        return false;
    }
    port_ = static_cast<std::uint16_t>(bound);
    // listen_after_bind blocks until the server is stopped, hence the thread.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    serverLog().info("metrics on http://{}:{}/metrics", host, port_);
    return true;
}

void MetricsServer::stop() {
    // Nothing to do when start failed or stop already ran, so the destructor may call this again.
    if (!thread_.joinable()) return;
    http_->stop();
    thread_.join();
}

}  // namespace kf::server
