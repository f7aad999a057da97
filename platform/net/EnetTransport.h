#pragma once
#include "platform/net/Transport.h"
#include "server/core/host/EnetLibrary.h"

struct _ENetHost;
struct _ENetPeer;

namespace kf::net {

// The client's UDP connection to a room server, through ENet.
class EnetTransport final : public Transport {
public:
    EnetTransport();
    // Says goodbye to the server if still connected.
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    void connect(const std::string& host, std::uint16_t port) override;
    void disconnect() override;
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void flush() override;
    void service(std::vector<TransportEvent>& events) override;
    TransportTraffic traffic() const override;

private:
    void forgetPeer();
    // A Disconnected event for the next service().
    void closed(DisconnectCause cause);

    server::EnetLibrary enet_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool closing_ = false;
    std::vector<TransportEvent> pending_;  // raised outside service(), handed out by it
};

}  // namespace kf::net
