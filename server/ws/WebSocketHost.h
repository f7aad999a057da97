#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "link/CountedLog.h"
#include "server/core/host/ServerConfig.h"
#include "server/core/host/SideHost.h"
#include "server/ws/WebSocketSession.h"

namespace kf::server {

// The room service for browsers: WebSocket connections on a TCP port of their own,
// each message handed to the room server as an ENet peer's would be, so that the
// room core holds them to the same rules, rates and sizes. The door holds them to
// the ENet gate's bounds: handshakes under way in all and per address, the handshake
// timeout, the peer limit ("server full"). No cookie: TCP's own handshake already
// proves the address before a connection is accepted. Plain ws://; TLS is a reverse
// proxy's (docs/NETWORK.md), whose forwarded address (X-Forwarded-For from a proxy on
// loopback) stands for the player's in the core's rations.
class WebSocketHost final : public SideHost {
public:
    enum class Verdict { Accept, Full, Refuse };

    WebSocketHost(PeerSink& sink, const ServerConfig& config, std::uint16_t port);
    ~WebSocketHost() override;
    WebSocketHost(const WebSocketHost&) = delete;
    WebSocketHost& operator=(const WebSocketHost&) = delete;

    bool start() override;
    // The bound port, which differs from the configured one when that was 0.
    std::uint16_t port() const { return port_; }
    void serve() override;
    bool send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    bool disconnect(PeerId peer, proto::DisconnectCode code) override;
    void shutdown() override;
    std::size_t connectedPeers() const override { return open_.size(); }
    GateStats gateStats() const override { return stats_; }

    // What the sessions tell their host.
    const ServerConfig& config() const { return config_; }
    Verdict judge(const WebSocketSession::Request& request);
    void handshakeEnded(const std::string& address);
    PeerId opened(std::shared_ptr<WebSocketSession> session, const WebSocketSession::Request& request);
    void received(WebSocketSession& session, bool binary, std::span<const std::uint8_t> message);
    // The connection ended without the core asking: its player leaves. `why` is logged when given.
    void lost(WebSocketSession& session, const char* why);

private:
    void acceptNext();
    void onAccepted(boost::asio::ip::tcp::socket socket);
    // Whether the gate's bounds let one more handshake from the address begin.
    bool mayBeginHandshake(const std::string& address);
    // Cuts a peer off for what the host itself refuses (a message that is not binary or has no channel).
    void refuseMessage(WebSocketSession& session, const char* why);
    double nowSeconds() const;

    PeerSink& sink_;
    ServerConfig config_;
    std::uint16_t port_;
    boost::asio::io_context io_{1};
    boost::asio::ip::tcp::acceptor acceptor_{io_};
    std::size_t handshakes_ = 0;
    std::unordered_map<std::string, std::size_t> handshakesByAddress_;
    std::unordered_map<PeerId, std::shared_ptr<WebSocketSession>> open_;
    GateStats stats_;
    link::CountedLog refusals_{"refused"};
};

}  // namespace kf::server
