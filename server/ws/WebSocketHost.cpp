/*
 * Accepts WebSocket connections and presents them to the sink as numbered peers. An accepted
 * socket becomes a session counted as a pending handshake; judge decides on its request, and
 * opened gives it a peer id and a place in open_. From then on received passes its messages to the
 * sink, and send and disconnect look the peer up by id. Being in open_ is what makes a peer live:
 * whichever path erases it settles who tells the sink, so a departure is not reported twice.
 * Handlers run only while serve or shutdown drives io_.
 */
#include "server/ws/WebSocketHost.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio/ip/address.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "link/WebSocketWire.h"
#include "server/core/ServerLog.h"

namespace kf::server {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

namespace {

constexpr auto kShutdownGrace = std::chrono::milliseconds(300);

// Strips spaces and tabs from both ends; a blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether a comma-separated header lists the token.
bool listsToken(std::string_view header, std::string_view token) {
    while (!header.empty()) {
        const auto comma = header.find(',');
        // Without a comma the position is npos, and substr takes all that is left. The comparison
        // is exact, case included: "a, b" lists b but not B.
        if (trimmed(header.substr(0, comma)) == token) return true;
        if (comma == std::string_view::npos) break;
        header.remove_prefix(comma + 1);
    }
    return false;
}

bool isLoopback(const std::string& address) {
    // With an error code, a text that is no address gives false where the other overload would
    // throw.
    boost::system::error_code error;
    const auto parsed = asio::ip::make_address(address, error);
    return !error && parsed.is_loopback();
}

// Where the player is: behind a reverse proxy on this machine, the address it forwards
// (the last one it appended); otherwise the connection's own.
std::string playerAddress(const std::string& connection, const WebSocketSession::Request& request) {
    const auto forwarded = request.find("X-Forwarded-For");
    // The header counts only on a connection from this machine, since a client connecting directly
    // can write whatever it likes there.
    if (forwarded == request.end() || !isLoopback(connection)) return connection;
    const std::string_view list(forwarded->value().data(), forwarded->value().size());
    const auto comma = list.rfind(',');
    // "a, b" gives b. A blank last entry falls back to the connection's own address.
    const std::string_view last = trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1));
    return last.empty() ? connection : std::string(last);
}

}  // namespace

WebSocketHost::WebSocketHost(PeerSink& sink, const ServerConfig& config, std::uint16_t port)
    : sink_(sink), config_(config), port_(port) {}

WebSocketHost::~WebSocketHost() { shutdown(); }

bool WebSocketHost::start() {
    // Already listening: a second call changes nothing.
    if (acceptor_.is_open()) return true;
    boost::system::error_code error;
    const auto address = asio::ip::make_address_v4(config_.bindAddress, error);
    if (error) {
        serverLog().error("cannot listen for WebSockets on '{}': not an IPv4 address", config_.bindAddress);
        return false;
    }
    const tcp::endpoint endpoint(address, port_);
    acceptor_.open(endpoint.protocol(), error);
    // Each step runs only if the one before succeeded, so error keeps the first failure for the
    // log.
    if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        serverLog().error("cannot listen for WebSockets on {}:{} ({})", config_.bindAddress, port_, error.message());
        // Closed again so that is_open() stays false: start can then be retried, and shutdown has
        // nothing to do. The message is logged first because close overwrites error.
        acceptor_.close(error);
        return false;
    }
    // Reads the port back, since port 0 lets the system choose one.
    port_ = acceptor_.local_endpoint().port();
    serverLog().info("listening for WebSockets on {}:{}", config_.bindAddress, port_);
    acceptNext();
    return true;
}

void WebSocketHost::acceptNext() {
    acceptor_.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        if (error) {
            if (error != asio::error::operation_aborted) serverLog().warn("WebSocket accept failed: {}", error.message());
        } else {
            onAccepted(std::move(socket));
        }
        // One accept handles one connection, so it is asked for again, after a failure too. Once
        // shutdown has closed the acceptor, the chain ends here.
        if (acceptor_.is_open()) acceptNext();
    });
}

void WebSocketHost::onAccepted(tcp::socket socket) {
    boost::system::error_code error;
    const auto remote = socket.remote_endpoint(error);
    // The client may be gone already, and then there is no address to count it under.
    if (error) return;
    std::string address = remote.address().to_string();
    socket.set_option(tcp::no_delay(true), error);
    // Closed at once, unanswered: the browser's next try comes when the door is freer.
    if (!mayBeginHandshake(address)) return;
    // Counted before the session starts, so that handshakeEnded always has something to take back.
    // It must be called once for each session started here.
    ++handshakes_;
    ++handshakesByAddress_[address];
    std::make_shared<WebSocketSession>(*this, std::move(socket), std::move(address))->start(config_.handshakeTimeoutMs);
}

// Two limits: a total that holds for everyone, and a share per address that holds only when it is
// crowded. Were they 8 in total, crowded from 4 and 2 per address, then with 5 pending an address
// that has 2 is turned away while a new one may begin.
bool WebSocketHost::mayBeginHandshake(const std::string& address) {
    if (handshakes_ >= ConnectionGate::kMaxPendingHandshakes) {
        ++stats_.handshakesDeferred;
        return false;
    }
    const auto it = handshakesByAddress_.find(address);
    if (handshakes_ >= ConnectionGate::kCrowdedHandshakes && it != handshakesByAddress_.end() &&
        it->second >= ConnectionGate::kMaxHandshakesPerAddress) {
        ++stats_.deferredForAddress;
        return false;
    }
    return true;
}

void WebSocketHost::handshakeEnded(const std::string& address) {
    --handshakes_;
    const auto it = handshakesByAddress_.find(address);
    // Erased at zero, so the map holds only addresses with a handshake under way.
    if (it != handshakesByAddress_.end() && --it->second == 0) handshakesByAddress_.erase(it);
}

WebSocketHost::Verdict WebSocketHost::judge(const WebSocketSession::Request& request) {
    const auto protocols = request.find(http::field::sec_websocket_protocol);
    const bool ours = protocols != request.end() &&
                      listsToken({protocols->value().data(), protocols->value().size()}, link::kWebSocketProtocol);
    // The form is judged before the room left, so a stranger's request is refused as such and not
    // counted in refusedFull.
    if (!boost::beast::websocket::is_upgrade(request) || !ours) {
        refusals_.warn(serverLog(), "WebSocket handshake", nowSeconds(),
                       "a WebSocket handshake that is not the room service's, refused");
        return Verdict::Refuse;
    }
    if (open_.size() >= config_.maxPeers) {
        ++stats_.refusedFull;
        return Verdict::Full;
    }
    return Verdict::Accept;
}

PeerId WebSocketHost::opened(std::shared_ptr<WebSocketSession> session, const WebSocketSession::Request& request) {
    // The sink hands out the id, so it hears of the peer before open_ does.
    const PeerId peer = sink_.arrive(playerAddress(session->address(), request));
    open_.emplace(peer, std::move(session));
    return peer;
}

void WebSocketHost::received(WebSocketSession& session, bool binary, std::span<const std::uint8_t> message) {
    if (!binary) return refuseMessage(session, "a text message");
    const auto payload = link::webSocketPayload(message);
    if (!payload) return refuseMessage(session, "an empty message");
    sink_.receive(session.peer(), payload->channel, payload->bytes);
}

void WebSocketHost::refuseMessage(WebSocketSession& session, const char* why) {
    serverLog().warn("peer {}: cut off (protocol violation: {})", session.peer(), why);
    const PeerId peer = session.peer();
    // Erased before closing, so a later lost() for this session finds nothing and the sink hears
    // of the departure once, from here.
    open_.erase(peer);
    session.close(link::closeCodeFor(proto::DisconnectCode::ProtocolViolation));
    sink_.leave(peer);
}

void WebSocketHost::lost(WebSocketSession& session, const char* why) {
    // Not in open_ means the departure was dealt with elsewhere. A null why leaves the log silent.
    if (open_.erase(session.peer()) == 0) return;
    if (why) serverLog().info("peer {}: {}, connection closed", session.peer(), why);
    sink_.leave(session.peer());
}

// False means only that the peer is not open here. When the queue refuses the message the
// connection is closed, and the answer is still true.
bool WebSocketHost::send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const auto it = open_.find(peer);
    if (it == open_.end()) return false;
    if (!it->second->queue(link::webSocketMessage(channel, bytes))) {
        // It stopped reading: gone, as an ENet peer that stops acknowledging. The core
        // is in the middle of a message, so it hears of it on the next turn.
        serverLog().warn("peer {}: reads nothing of what it is sent, connection closed", peer);
        it->second->close(link::closeCodeFor(proto::DisconnectCode::None));
        asio::post(io_, [this, peer] { sink_.leave(peer); });
        // Erased at once, though the sink hears later: further sends to this peer return false.
        open_.erase(it);
    }
    return true;
}

// The sink is not told, now or by a later lost(): the caller asked for this and must do its own
// tidying up.
bool WebSocketHost::disconnect(PeerId peer, proto::DisconnectCode code) {
    const auto it = open_.find(peer);
    if (it == open_.end()) return false;
    it->second->close(link::closeCodeFor(code));
    open_.erase(it);
    return true;
}

void WebSocketHost::serve() {
    // Runs the handlers that are ready and returns without waiting. Running out of work stops the
    // context, and without the restart the next poll would do nothing.
    io_.poll();
    io_.restart();
}

void WebSocketHost::shutdown() {
    // The open acceptor marks a running host, so a second call, or the destructor's, does nothing.
    if (!acceptor_.is_open()) return;
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    // open_ is emptied before the loop, so calls coming back from close or leave cannot disturb
    // the iteration or report a peer again.
    for (auto& [peer, session] : std::exchange(open_, {})) {
        session->close(link::closeCodeFor(proto::DisconnectCode::ServerShutdown));
        sink_.leave(peer);
    }
    // Give the goodbyes a moment to go out, so browsers learn why.
    io_.restart();
    // An upper bound: it returns sooner if no work is left.
    io_.run_for(kShutdownGrace);
    io_.stop();
}

double WebSocketHost::nowSeconds() const {
    using namespace std::chrono;
    // Counted from the steady clock's own start, so only differences between two values mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kf::server
