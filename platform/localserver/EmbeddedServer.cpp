/*
 * Runs a room server in this process, bound to loopback, that moves only when poll is called.
 */
#include "platform/localserver/EmbeddedServer.h"

namespace kf::net {

EmbeddedServer::EmbeddedServer(server::ServerConfig config) : config_(std::move(config)) {
    config_.bindAddress = "127.0.0.1";  // other machines never reach a game's own server
}

bool EmbeddedServer::start(std::uint16_t port) {
    if (server_) return true;
    config_.port = port;
    // Held locally until it has started, so a failed start leaves running() false and another port
    // can be tried.
    auto server = std::make_unique<server::RoomServer>(config_);
    if (!server->start()) return false;
    server_ = std::move(server);
    return true;
}

void EmbeddedServer::poll() {
    if (server_) server_->poll(0);
}

}  // namespace kf::net
