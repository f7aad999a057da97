/*
 * Asks the gate for admission, opens an ENet connection once the gate allows it, and turns ENet
 * events into flags and a list of decoded messages. All progress happens inside service(), which
 * the owner must call repeatedly. Sending has to wait until connected is true, because there is no
 * ENet peer before the gate lets one through.
 */
#pragma once
// One ENet connection on loopback, through the room server's gate, that sends
// raw bytes and keeps what the server sends back: a player as the server sees it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include <enet/enet.h>

#include "link/EnetLibrary.h"
#include "link/EnetPacket.h"
#include "link/GateClient.h"
#include "protocol/Channel.h"
#include "protocol/DisconnectCode.h"
#include "protocol/ServerMessageCodec.h"
#include "protocol/WireWriter.h"

namespace kf::server::test {

class GatedPeer {
public:
    explicit GatedPeer(std::uint16_t port)
        : host_(enet_host_create(nullptr, 1, proto::kChannelCount, 0, 0)), gate_(*host_) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        gate_.ask(address);
    }
    // Destroying the host sends no disconnect, so the server is not told that this peer left.
    ~GatedPeer() { enet_host_destroy(host_); }
    GatedPeer(const GatedPeer&) = delete;
    GatedPeer& operator=(const GatedPeer&) = delete;

    void send(const proto::Bytes& bytes, proto::Channel channel = proto::Channel::Reliable) {
        link::sendEnetPacket(peer_, channel, bytes);
    }
    void service() {
        gate_.keepAsking();
        // A null result is tried again on the next call. Once set, peer_ is kept even after a
        // disconnect, so each object connects at most once.
        if (!peer_ && !gone) peer_ = gate_.connect(proto::kChannelCount);
        ENetEvent event;
        // A timeout of 0 never blocks; the loop drains what is waiting and then returns.
        while (enet_host_service(host_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                disconnectCode = static_cast<proto::DisconnectCode>(event.data), gone = true;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            auto decoded = proto::decodeServerMessage({event.packet->data, event.packet->dataLength},
                                                      static_cast<proto::Channel>(event.channelID));
            // A message that fails to decode is dropped, so a test waiting for it runs out of
            // rounds.
            if (decoded) received.push_back(std::move(*decoded.message));
            enet_packet_destroy(event.packet);
        }
    }
    ENetPeer* enetPeer() const { return peer_; }
    // The gate answered that the server has no room for another connection.
    bool serverFull() const { return gate_.serverFull(); }
    // Counts everything since construction, as received is not cleared here.
    template <class M> std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(),
                                                      [](const auto& m) { return std::holds_alternative<M>(m); }));
    }

    bool connected = false;
    bool gone = false;
    proto::DisconnectCode disconnectCode = proto::DisconnectCode::None;
    std::vector<proto::ServerMessage> received;

private:
    // Declaration order matters: enet_ is built before the host is created and destroyed after it,
    // and gate_ needs host_ already set.
    link::EnetLibrary enet_;
    ENetHost* host_ = nullptr;
    link::GateClient gate_;
    ENetPeer* peer_ = nullptr;
};

}  // namespace kf::server::test
