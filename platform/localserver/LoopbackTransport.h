#pragma once
#include <cstddef>

#include "platform/net/Transport.h"

namespace kf::net {

class LoopbackHub;

// A client's end of a LoopbackHub. The address given to connect() is ignored:
// a hub is one server.
class LoopbackTransport final : public Transport {
public:
    LoopbackTransport(LoopbackHub& hub, std::size_t endpoint) : hub_(hub), endpoint_(endpoint) {}
    ~LoopbackTransport() override;
    LoopbackTransport(const LoopbackTransport&) = delete;
    LoopbackTransport& operator=(const LoopbackTransport&) = delete;

    void connect(const std::string& host, std::uint16_t port) override;
    void disconnect() override;
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void flush() override {}
    void service(std::vector<TransportEvent>& events) override;
    // Messages, with no transport of their own around them.
    TransportTraffic traffic() const override { return traffic_; }

private:
    LoopbackHub& hub_;
    std::size_t endpoint_;
    TransportTraffic traffic_;
};

}  // namespace kf::net
