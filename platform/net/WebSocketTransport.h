#pragma once
#ifndef __EMSCRIPTEN__
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "platform/net/Transport.h"

namespace kf::net {

// The client's WebSocket connection to a room server's WebSocket listener, as a
// browser's page connects (BrowserWebSocketTransport): one protocol message per
// binary message, its channel in front. On the desktop it lets a game or a test
// play through the browsers' door.
class WebSocketTransport final : public Transport {
public:
    WebSocketTransport();
    ~WebSocketTransport() override;
    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    void connect(const std::string& host, std::uint16_t port) override;
    void disconnect() override;
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void flush() override;
    void service(std::vector<TransportEvent>& events) override;
    TransportTraffic traffic() const override { return traffic_; }

private:
    struct Link;

    void onConnected(const std::shared_ptr<Link>& link);
    void read(const std::shared_ptr<Link>& link);
    void writeNext(const std::shared_ptr<Link>& link);
    // Says goodbye once what was sent has gone out; the server's answer ends the read.
    void close(const std::shared_ptr<Link>& link);
    // The connection ended: a Disconnected event with its cause, once.
    void ended(const std::shared_ptr<Link>& link, DisconnectCause cause);
    void abandon();

    boost::asio::io_context io_{1};
    std::shared_ptr<Link> link_;
    std::vector<TransportEvent> pending_;
    TransportTraffic traffic_;
};

}  // namespace kf::net
#endif
