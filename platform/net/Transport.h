#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/DisconnectCause.h"
#include "protocol/Channel.h"
#include "protocol/WireWriter.h"

namespace kf::net {

struct TransportEvent {
    enum class Kind { Connected, Disconnected, Received };

    Kind kind = Kind::Received;
    proto::Channel channel = proto::Channel::Reliable;
    proto::Bytes bytes;
    DisconnectCause cause = DisconnectCause::ConnectionLost;
};

// What has crossed a connection so far. For ENet, the UDP payloads at the socket:
// its own headers, acknowledgements, pings and resends included.
struct TransportTraffic {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t datagramsSent = 0;
    std::uint64_t datagramsReceived = 0;
};

// How the client reaches a room server: ENet over UDP, or the in-process loopback.
// Events come out of service() only, in arrival order.
class Transport {
public:
    virtual ~Transport() = default;

    // Starts an attempt, silently abandoning any earlier one. Connected or
    // Disconnected (ConnectFailed) follows.
    virtual void connect(const std::string& host, std::uint16_t port) = 0;
    // Closes after what was sent has gone out; exactly one Disconnected follows.
    virtual void disconnect() = 0;
    virtual void send(proto::Channel channel, std::span<const std::uint8_t> bytes) = 0;
    virtual void flush() = 0;
    virtual void service(std::vector<TransportEvent>& events) = 0;
    virtual TransportTraffic traffic() const = 0;
};

}  // namespace kf::net
