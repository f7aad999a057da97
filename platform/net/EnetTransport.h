#pragma once
#include <cstdint>
#include <memory>

#include "platform/net/Transport.h"
#include "link/EnetLibrary.h"
#include "link/GateClient.h"

struct _ENetHost;
struct _ENetPeer;

namespace kf::net {

// The client's UDP connection to a room server, through ENet: first a cookie from the
// server's connection gate, then ENet's handshake carrying it.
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
    // While waiting for the gate's cookie: connects once it has come, gives up when none comes.
    void awaitCookie();
    // The server answered the connection request "full": the attempt ends with that cause.
    void refusedFull(std::vector<TransportEvent>& events);
    void forgetPeer();
    // A Disconnected event for the next service().
    void closed(DisconnectCause cause);

    link::EnetLibrary enet_;
    _ENetHost* host_ = nullptr;
    std::unique_ptr<link::GateClient> gate_;
    bool awaitingCookie_ = false;
    std::uint32_t askedAtMs_ = 0;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool closing_ = false;
    std::vector<TransportEvent> pending_;  // raised outside service(), handed out by it
};

}  // namespace kf::net
