#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "server/core/room/Outbox.h"

namespace kf::server {

class WebSocketHost;

// One browser's connection: its HTTP upgrade (judged by the host), then one protocol
// message per binary WebSocket message both ways. Lives as long as an operation of
// its own is under way; the host holds the open ones.
class WebSocketSession final : public std::enable_shared_from_this<WebSocketSession> {
public:
    using Request = boost::beast::http::request<boost::beast::http::empty_body>;

    WebSocketSession(WebSocketHost& host, boost::asio::ip::tcp::socket socket, std::string address);

    // Reads the upgrade request, within the handshake timeout.
    void start(std::uint32_t handshakeTimeoutMs);
    // Queues one WebSocket message; false when the queue is over its bound (a peer that does not read).
    bool queue(std::vector<std::uint8_t> message);
    // Sends what is queued, then closes with the code; the host has forgotten the session.
    void close(std::uint16_t code);

    const std::string& address() const { return address_; }
    PeerId peer() const { return peer_; }
    bool open() const { return state_ == State::Open; }

private:
    enum class State { Handshaking, Open, Closing, Closed };

    void onRequest(boost::beast::error_code error);
    void refuse();
    void accept(const Request& request, bool full);
    void onAccepted(boost::beast::error_code error, bool full);
    void read();
    void onRead(boost::beast::error_code error);
    void writeNext();
    void onWritten(boost::beast::error_code error);
    void closeWhenWritten();
    // The end of the connection, reported to the host once.
    void ended(const char* why);

    WebSocketHost& host_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    std::string address_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
    boost::beast::http::response<boost::beast::http::string_body> refusal_;
    State state_ = State::Handshaking;
    PeerId peer_ = 0;
    std::deque<std::vector<std::uint8_t>> outgoing_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    std::optional<std::uint16_t> closeCode_;
};

}  // namespace kf::server
