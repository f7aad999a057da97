#pragma once
#include <cstdint>

namespace kf::net {

// A room server the client may start inside the game when none answers on
// loopback, so a second game on the same machine can join it.
class LocalServer {
public:
    virtual ~LocalServer() = default;
    // Starts listening on 127.0.0.1 at the port; false if it cannot (the port is taken).
    virtual bool start(std::uint16_t port) = 0;
    virtual bool running() const = 0;
    // Serves what has arrived without waiting; the client calls it every frame.
    virtual void poll() = 0;
};

}  // namespace kf::net
