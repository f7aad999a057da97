#pragma once
#include <memory>

#include "platform/net/LocalServer.h"
#include "server/core/host/RoomServer.h"

namespace kf::net {

// The standalone room server's code, run and polled inside the game's process.
class EmbeddedServer final : public LocalServer {
public:
    explicit EmbeddedServer(server::ServerConfig config = {});

    bool start(std::uint16_t port) override;
    bool running() const override { return server_ != nullptr; }
    void poll() override;

    const server::RoomServer* server() const { return server_.get(); }

private:
    server::ServerConfig config_;
    std::unique_ptr<server::RoomServer> server_;
};

}  // namespace kf::net
