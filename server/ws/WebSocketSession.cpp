/*
 * Carries one browser connection through a chain of asynchronous steps: read the HTTP upgrade, ask
 * the host for a verdict, answer with a refusal or a WebSocket handshake, then read messages in a
 * loop while queued ones are written one at a time. The completion handlers hold a shared_ptr to
 * the session, which keeps it alive while an operation is pending. state_ moves only forward from
 * Handshaking to Closed and decides what a late completion may still do, so the host hears once
 * that the handshake ended and at most once that an open connection was lost.
 */
#include "server/ws/WebSocketSession.h"

#include <chrono>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "link/WebSocketWire.h"
#include "server/ws/WebSocketHost.h"

namespace kf::server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;

namespace {
// An upgrade request is a few hundred bytes; anything much longer is not one of ours.
constexpr std::uint32_t kMaxRequestHeaderBytes = 8 * 1024;
// Minutes of a duel's traffic: a peer this far behind has stopped reading.
constexpr std::size_t kMaxQueuedBytes = 1024 * 1024;
}  // namespace

WebSocketSession::WebSocketSession(WebSocketHost& host, boost::asio::ip::tcp::socket socket, std::string address)
    : host_(host), ws_(std::move(socket)), address_(std::move(address)) {}

// A shared_ptr must already own the session, or shared_from_this throws. The deadline set here
// also covers the answer written by refuse.
void WebSocketSession::start(std::uint32_t handshakeTimeoutMs) {
    beast::get_lowest_layer(ws_).expires_after(std::chrono::milliseconds(handshakeTimeoutMs));
    parser_.emplace();
    parser_->header_limit(kMaxRequestHeaderBytes);
    parser_->body_limit(0);
    http::async_read(beast::get_lowest_layer(ws_), buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRequest(error); });
}

void WebSocketSession::onRequest(beast::error_code error) {
    if (error) return ended(error == beast::error::timeout ? "no upgrade request in time" : nullptr);
    const Request& request = parser_->get();
    switch (host_.judge(request)) {
    case WebSocketHost::Verdict::Refuse: return refuse();
    // The handshake is completed even when full, because a browser script can read a close code
    // but not why an upgrade failed.
    case WebSocketHost::Verdict::Full: return accept(request, true);
    case WebSocketHost::Verdict::Accept: return accept(request, false);
    }
}

// Not a room connection (another program, a bad or forged upgrade): a plain answer, then the door.
void WebSocketSession::refuse() {
    // A member, since async_write refers to the response until its handler runs.
    refusal_ = {http::status::bad_request, parser_->get().version()};
    refusal_.set(http::field::content_type, "text/plain");
    refusal_.set(http::field::connection, "close");
    refusal_.body() = "not a room service connection\n";
    refusal_.prepare_payload();
    http::async_write(beast::get_lowest_layer(ws_), refusal_, [self = shared_from_this()](beast::error_code, std::size_t) {
        beast::error_code ignored;
        beast::get_lowest_layer(self->ws_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        self->ended(nullptr);
    });
}

void WebSocketSession::accept(const Request& request, bool full) {
    // Otherwise the deadline from start would cut the open connection; the WebSocket stream's own
    // timeouts take over.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::milliseconds(host_.config().handshakeTimeoutMs);
    // As ENet's peers: silent for between the peer timeout and twice that counts as gone.
    timeout.idle_timeout = std::chrono::milliseconds(2 * host_.config().peerTimeoutMs);
    // A ping goes out after half the idle timeout, so a quiet browser that answers stays: with a
    // peer timeout of 5000 ms, ping at 5 s, end at 10 s.
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(http::field::sec_websocket_protocol, link::kWebSocketProtocol);
    }));
    ws_.read_message_max(link::kMaxWebSocketMessageBytes);
    ws_.binary(true);
    ws_.async_accept(request, [self = shared_from_this(), full](beast::error_code error) { self->onAccepted(error, full); });
}

void WebSocketSession::onAccepted(beast::error_code error, bool full) {
    host_.handshakeEnded(address_);
    if (error) {
        // Set directly, as ended would still see Handshaking and report the handshake's end twice.
        state_ = State::Closed;
        return;
    }
    if (full) {
        // close does nothing unless the state is Open. The host's opened is not called, so peer_
        // stays 0.
        state_ = State::Open;
        return close(link::kCloseServerFull);
    }
    state_ = State::Open;
    peer_ = host_.opened(shared_from_this(), parser_->get());
    read();
}

void WebSocketSession::read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
}

void WebSocketSession::onRead(beast::error_code error) {
    if (error) {
        if (error == websocket::error::message_too_big) return ended("sent a message over the size limit");
        return ended(error == beast::error::timeout ? "stopped answering" : nullptr);
    }
    if (state_ != State::Open) return;
    const auto data = buffer_.cdata();
    host_.received(*this, ws_.got_binary(),
                   std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data.data()), data.size()));
    // async_read appends, so without this the next message would begin with the old one; the span
    // given to the host ends here.
    buffer_.consume(buffer_.size());
    if (state_ == State::Open) read();
}

bool WebSocketSession::queue(std::vector<std::uint8_t> message) {
    if (state_ != State::Open) return true;
    queuedBytes_ += message.size();
    // The message being written still counts: 1,048,000 bytes queued plus 1,000 new exceeds
    // 1,048,576 and returns false.
    if (queuedBytes_ > kMaxQueuedBytes) return false;
    outgoing_.push_back(std::move(message));
    if (!writing_) writeNext();
    return true;
}

void WebSocketSession::writeNext() {
    writing_ = true;
    // The buffer points into the front message, which stays in the deque until onWritten;
    // push_back on a deque does not move it.
    ws_.async_write(boost::asio::buffer(outgoing_.front()),
                    [self = shared_from_this()](beast::error_code error, std::size_t) { self->onWritten(error); });
}

void WebSocketSession::onWritten(beast::error_code error) {
    writing_ = false;
    if (error) return ended(nullptr);
    queuedBytes_ -= outgoing_.front().size();
    outgoing_.pop_front();
    if (!outgoing_.empty()) return writeNext();
    closeWhenWritten();
}

void WebSocketSession::close(std::uint16_t code) {
    if (state_ != State::Open) return;
    // From here queue drops new messages, while those already queued still go out before the close
    // frame.
    state_ = State::Closing;
    closeCode_ = code;
    if (!writing_) closeWhenWritten();
}

void WebSocketSession::closeWhenWritten() {
    if (state_ != State::Closing || !closeCode_) return;
    const websocket::close_reason reason(static_cast<websocket::close_code>(*closeCode_));
    // Cleared so that a second call cannot start another close.
    closeCode_.reset();
    ws_.async_close(reason, [self = shared_from_this()](beast::error_code) { self->state_ = State::Closed; });
}

void WebSocketSession::ended(const char* why) {
    if (state_ == State::Handshaking) host_.handshakeEnded(address_);
    const bool wasOpen = state_ == State::Open;
    // Closed before the host is told, so a close called from lost, or a later failing read or
    // write, has no effect.
    state_ = State::Closed;
    if (wasOpen) host_.lost(*this, why);
}

}  // namespace kf::server
