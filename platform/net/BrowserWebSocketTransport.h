#pragma once
#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/websocket.h>

#include "platform/net/Transport.h"

namespace kf::net {

// The page's connection to a room server: the browser's own WebSocket (a page cannot
// send UDP), to the server's WebSocket listener; wss:// when the page itself came over
// https (a reverse proxy in front of the server ends TLS). The browser delivers its
// events between frames; service() hands them over in order.
class BrowserWebSocketTransport final : public Transport {
public:
    BrowserWebSocketTransport() = default;
    ~BrowserWebSocketTransport() override;
    BrowserWebSocketTransport(const BrowserWebSocketTransport&) = delete;
    BrowserWebSocketTransport& operator=(const BrowserWebSocketTransport&) = delete;

    void connect(const std::string& host, std::uint16_t port) override;
    void disconnect() override;
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void flush() override {}
    void service(std::vector<TransportEvent>& events) override;
    TransportTraffic traffic() const override { return traffic_; }

private:
    static EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent* event, void* self);
    static EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* event, void* self);
    static EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* event, void* self);
    // The socket's handlers no longer reach this transport; the browser closes it.
    void abandon();
    void ended(DisconnectCause cause);

    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    bool open_ = false;
    bool closing_ = false;
    std::vector<TransportEvent> pending_;
    TransportTraffic traffic_;
};

}  // namespace kf::net
#endif
