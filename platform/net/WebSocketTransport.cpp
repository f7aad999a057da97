/*
 * Every asynchronous step runs on the caller's thread: completion handlers are called only while
 * flush() or service() polls io_. connect() chains name lookup, TCP connect and handshake;
 * onConnected() then starts the read loop, while send() fills a queue that writeNext() empties one
 * message at a time. Handlers leave their events in pending_, and service() hands them out. A
 * handler that can raise an event holds a shared pointer to its Link and compares it with link_
 * first, so late completions of an abandoned attempt stay silent.
 */
#ifndef __EMSCRIPTEN__
#include "platform/net/WebSocketTransport.h"

#include <chrono>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>

#include "link/WebSocketWire.h"
#include "platform/net/NetLog.h"

namespace kf::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace {
// As ENet's: an attempt nobody answers ends after this, and so does a silent server.
constexpr auto kTimeout = std::chrono::milliseconds(6000);
}  // namespace

// One attempt and, once open, its connection; a new attempt abandons the old link,
// whose handlers then find it is not the transport's any more.
struct WebSocketTransport::Link {
    explicit Link(asio::io_context& io) : resolver(io), ws(io) {}

    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    // The front entry is the one being written and must stay in place until its handler pops it;
    // push_back on a deque does not move it.
    std::deque<std::vector<std::uint8_t>> outgoing;
    bool open = false;
    // A Beast stream allows one write at a time, so this holds from writeNext() until that write's
    // handler.
    bool writing = false;
    // Set by disconnect() on an open link: send() then drops new messages, and any read error
    // counts as the client's own request.
    bool closing = false;
    bool ended = false;
};

WebSocketTransport::WebSocketTransport() = default;

// Handlers still waiting are destroyed with io_ without being run, so their captured `this` is not
// used after this point.
WebSocketTransport::~WebSocketTransport() { abandon(); }

// Gives up the link without an event. Closing the socket makes its outstanding operations complete
// with an error at a later poll, where they find that link_ has changed.
void WebSocketTransport::abandon() {
    if (!link_) return;
    link_->ended = true;
    beast::error_code ignored;
    beast::get_lowest_layer(link_->ws).socket().close(ignored);
    link_->resolver.cancel();
    link_.reset();
}

void WebSocketTransport::connect(const std::string& host, std::uint16_t port) {
    abandon();
    auto link = std::make_shared<Link>(io_);
    link_ = link;
    const std::string target = host + ":" + std::to_string(port);
    link->resolver.async_resolve(host, std::to_string(port), [this, link, host, target](beast::error_code error,
                                                                                       tcp::resolver::results_type found) {
        if (link != link_) return;
        if (error) {
            netLog().error("cannot reach room server '{}'", host);
            return ended(link, DisconnectCause::ConnectFailed);
        }
        // This deadline covers the TCP connect; the handshake gets its own below.
        beast::get_lowest_layer(link->ws).expires_after(kTimeout);
        beast::get_lowest_layer(link->ws).async_connect(found, [this, link, target](beast::error_code error,
                                                                                    const tcp::endpoint&) {
            if (link != link_) return;
            if (error) return ended(link, DisconnectCause::ConnectFailed);
            // A failure here is ignored: the connection works without the option, only with small
            // messages possibly delayed.
            beast::get_lowest_layer(link->ws).socket().set_option(tcp::no_delay(true), error);
            // The TCP stream's deadline must be off before the WebSocket layer's timeouts take
            // over, or it would still cut the open connection after 6 seconds.
            beast::get_lowest_layer(link->ws).expires_never();
            websocket::stream_base::timeout timeout{};
            timeout.handshake_timeout = kTimeout;
            timeout.idle_timeout = kTimeout;
            // Beast pings after half the idle timeout, here 3 seconds, so a server that is merely
            // quiet is kept and one that answers nothing is dropped.
            timeout.keep_alive_pings = true;
            link->ws.set_option(timeout);
            link->ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
                request.set(beast::http::field::sec_websocket_protocol, link::kWebSocketProtocol);
            }));
            // A longer message fails the read and so ends the connection.
            link->ws.read_message_max(link::kMaxWebSocketMessageBytes);
            link->ws.binary(true);
            link->ws.async_handshake(target, "/", [this, link](beast::error_code error) {
                if (link != link_) return;
                if (error) return ended(link, DisconnectCause::ConnectFailed);
                onConnected(link);
            });
        });
    });
}

// Connected is queued before the first read starts, so it comes ahead of any Received event of
// this link.
void WebSocketTransport::onConnected(const std::shared_ptr<Link>& link) {
    link->open = true;
    pending_.push_back({TransportEvent::Kind::Connected, {}, {}, {}});
    if (!link->outgoing.empty()) writeNext(link);
    read(link);
}

// Reads one whole message, then starts itself again from the handler, so one read is outstanding
// while the link is open. Its failure is what reports the end of an open connection.
void WebSocketTransport::read(const std::shared_ptr<Link>& link) {
    link->ws.async_read(link->buffer, [this, link](beast::error_code error, std::size_t size) {
        if (link != link_) return;
        if (error) {
            if (link->closing) return ended(link, DisconnectCause::ClientRequest);
            const auto code = static_cast<std::uint16_t>(link->ws.reason().code);
            // The close reason means something only when the server's close frame arrived; after
            // any other error no code is looked up and None is passed on.
            if (error == websocket::error::closed && code == link::kCloseServerFull) {
                netLog().warn("the room server is full");
                return ended(link, DisconnectCause::ServerFull);
            }
            const auto announced = error == websocket::error::closed ? link::disconnectCodeOf(code) : std::nullopt;
            return ended(link, causeFromCode(announced.value_or(proto::DisconnectCode::None), true));
        }
        ++traffic_.datagramsReceived;
        // Counts the whole message with its channel prefix, even when it is then dropped for
        // having no valid payload.
        traffic_.bytesReceived += size;
        const auto data = link->buffer.cdata();
        const auto payload = link::webSocketPayload({static_cast<const std::uint8_t*>(data.data()), data.size()});
        if (payload) {
            pending_.push_back({TransportEvent::Kind::Received, payload->channel,
                                proto::Bytes(payload->bytes.begin(), payload->bytes.end()), {}});
        }
        // async_read appends to the buffer, so without this the next message would be parsed
        // behind the old one. The event above has its own copy of the bytes.
        link->buffer.consume(link->buffer.size());
        read(link);
    });
}

void WebSocketTransport::disconnect() {
    const std::shared_ptr<Link> link = link_;
    // With no open link, or on a second call while closing, there is no answer to wait for:
    // Disconnected is queued at once, and the abandoned link's handlers add no second one.
    if (!link || !link->open || link->closing) {
        abandon();
        pending_.push_back({TransportEvent::Kind::Disconnected, {}, {}, DisconnectCause::ClientRequest});
        return;
    }
    // After what was sent has gone out; the server's answer to the close ends the read.
    link->closing = true;
    // Otherwise the write handler closes once the queue is empty.
    if (!link->writing) close(link);
}

void WebSocketTransport::close(const std::shared_ptr<Link>& link) {
    const auto code = static_cast<websocket::close_code>(link::closeCodeFor(proto::DisconnectCode::ClientLeft));
    link->ws.async_close(websocket::close_reason(code), [](beast::error_code) {});
}

void WebSocketTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const std::shared_ptr<Link> link = link_;
    // Messages sent before the handshake is done are dropped, not kept for later.
    if (!link || !link->open || link->closing) return;
    link->outgoing.push_back(link::webSocketMessage(channel, bytes));
    if (!link->writing) writeNext(link);
}

void WebSocketTransport::writeNext(const std::shared_ptr<Link>& link) {
    link->writing = true;
    link->ws.async_write(asio::buffer(link->outgoing.front()), [this, link](beast::error_code error, std::size_t size) {
        link->writing = false;
        // A write error queues no event here; ended() is left to the read handler.
        if (link != link_ || error) return;
        ++traffic_.datagramsSent;
        traffic_.bytesSent += size;
        link->outgoing.pop_front();
        if (!link->outgoing.empty()) return writeNext(link);
        if (link->closing) close(link);
    });
}

void WebSocketTransport::flush() {
    // poll() runs what is ready without waiting. It leaves io_ stopped when no work remains, and a
    // later poll would then do nothing without restart().
    io_.poll();
    io_.restart();
}

void WebSocketTransport::service(std::vector<TransportEvent>& events) {
    io_.poll();
    io_.restart();
    for (auto& event : pending_) events.push_back(std::move(event));
    pending_.clear();
}

// Clearing link_ makes the link's other handlers return early. `link` is the calling handler's own
// pointer, so the Link outlives the reset.
void WebSocketTransport::ended(const std::shared_ptr<Link>& link, DisconnectCause cause) {
    if (link->ended) return;
    link->ended = true;
    link_.reset();
    pending_.push_back({TransportEvent::Kind::Disconnected, {}, {}, cause});
}

}  // namespace kf::net
#endif
