// The room server's WebSocket door holds a browser's connection to what its ENet door
// holds a game's: the same refusals for the same misconduct, and the gate's bounds on
// handshakes. Against the real keepfall-server on free loopback ports.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <istream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/ip/tcp.hpp>
// GCC 12 warns falsely (-Wmaybe-uninitialized) inside Beast's response parser, which
// the raw client's handshake instantiates (with the sanitizers' flags).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#pragma GCC diagnostic pop
#include <gtest/gtest.h>

#include "link/WebSocketWire.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/WebSocketTransport.h"
#include "protocol/ClientMessageCodec.h"
#include "tests/support/ServerProcess.h"
#include "tests/platform/net/support/TestWorld.h"

namespace kf::net::test {
namespace {

using keepfall::test::ServerProcess;

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

constexpr auto kWait = std::chrono::milliseconds(10000);

// One shard: the doors are compared on the host that has both (limits hold per shard,
// and only the first shard listens for WebSockets).
std::vector<std::string> withWebSockets(std::vector<std::string> args) {
    args.insert(args.end(), {"--port", "0", "--ws-port", "0", "--shards", "1"});
    return args;
}

proto::Bytes hello(std::uint16_t version = proto::kProtocolVersion) {
    return proto::encode(proto::Hello{version, "keepfall-tests", "1", "test", "Ann"});
}

// A connection of one kind, served until it ends or the wait is over.
class Peer {
public:
    Peer(bool webSocket, const ServerProcess& server)
        : transport_(webSocket ? std::unique_ptr<Transport>(std::make_unique<WebSocketTransport>())
                               : std::make_unique<EnetTransport>()) {
        transport_->connect("127.0.0.1", webSocket ? server.webSocketPort() : server.port());
    }

    // True once connected; false if it ended first (its cause kept).
    bool connected() {
        return serveUntil([&] { return connected_; }) && connected_;
    }
    void send(const proto::Bytes& bytes, proto::Channel channel = proto::Channel::Reliable) {
        transport_->send(channel, bytes);
        transport_->flush();
    }
    // The cause it was disconnected with, waiting for it up to `wait`; none if it is still connected.
    std::optional<DisconnectCause> end(std::chrono::milliseconds wait = kWait) {
        serveUntil([] { return false; }, wait);
        return cause_;
    }
    // Keeps the connection served for a moment.
    void serve() {
        std::vector<TransportEvent> events;
        transport_->service(events);
        for (const TransportEvent& event : events) {
            if (event.kind == TransportEvent::Kind::Connected) connected_ = true;
            if (event.kind == TransportEvent::Kind::Disconnected) cause_ = event.cause;
        }
    }

private:
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done() && !cause_ && std::chrono::steady_clock::now() < deadline) {
            serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::unique_ptr<Transport> transport_;
    bool connected_ = false;
    std::optional<DisconnectCause> cause_;
};

struct Misconduct {
    const char* name;
    std::vector<std::string> serverArgs;
    std::function<void(Peer&)> act;
    DisconnectCause cause;
};

// Each, done over ENet and over WebSocket, ends the connection with the same cause.
TEST(WebSocketDoor, APeerIsRefusedForWhatAnEnetPeerIsRefusedFor) {
    const std::vector<Misconduct> cases = {
        {"bytes that are no message", {}, [](Peer& p) { p.send({0xEE, 1, 2}); }, DisconnectCause::ProtocolViolation},
        {"a message before its hello", {}, [](Peer& p) { p.send(proto::encode(proto::JoinRandomRoom{})); },
         DisconnectCause::ProtocolViolation},
        {"its hello on the stream channel", {}, [](Peer& p) { p.send(hello(), proto::Channel::Stream); },
         DisconnectCause::ProtocolViolation},
        {"another protocol version", {}, [](Peer& p) { p.send(hello(proto::kProtocolVersion - 1)); },
         DisconnectCause::VersionMismatch},
        {"no hello in time", {"--greeting-timeout", "300"}, [](Peer&) {}, DisconnectCause::NoGreeting},
        {"a flood of nicknames",
         {},
         [](Peer& p) {
             p.send(hello());
             for (int i = 0; i < 2000; ++i) p.send(proto::encode(proto::SetNickname{"Ann"}));
         },
         DisconnectCause::Flood},
    };
    for (const Misconduct& c : cases) {
        for (const bool webSocket : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (webSocket ? " over WebSocket" : " over ENet"));
            ServerProcess server(withWebSockets(c.serverArgs));
            ASSERT_TRUE(server.port() != 0 && server.webSocketPort() != 0) << server.output();
            Peer peer(webSocket, server);
            ASSERT_TRUE(peer.connected());
            c.act(peer);
            EXPECT_EQ(peer.end(), c.cause) << server.output();
        }
    }
}

// One connection at most: the second hears "server full" through either door,
// while the first, greeted, stays.
TEST(WebSocketDoor, AFullServerSaysSoAsItsEnetDoorDoes) {
    for (const bool webSocket : {false, true}) {
        SCOPED_TRACE(webSocket ? "over WebSocket" : "over ENet");
        ServerProcess server(withWebSockets({"--max-peers", "1"}));
        ASSERT_NE(server.webSocketPort(), 0) << server.output();
        Peer first(webSocket, server);
        ASSERT_TRUE(first.connected());
        first.send(hello());
        Peer second(webSocket, server);
        EXPECT_EQ(second.end(), DisconnectCause::ServerFull);
        EXPECT_EQ(first.end(std::chrono::milliseconds(300)), std::nullopt);
    }
}

// A friend's room made in a browser is found by its code from the desktop, and the other way round.
TEST(WebSocketDoor, PlayersOfEitherDoorMeetByRoomCode) {
    ServerProcess server(withWebSockets({}));
    ASSERT_NE(server.webSocketPort(), 0) << server.output();
    for (const bool creatorInBrowser : {true, false}) {
        SCOPED_TRACE(creatorInBrowser ? "made in the browser" : "made on the desktop");
        const auto player = [&](bool browser) {
            auto transport = browser ? std::unique_ptr<Transport>(std::make_unique<WebSocketTransport>())
                                     : std::make_unique<EnetTransport>();
            auto made = std::make_unique<TestPlayer>(std::make_unique<NetworkClient>(std::move(transport)));
            made->client->connect({"127.0.0.1", browser ? server.webSocketPort() : server.port(), kAppId, "test"},
                                  kGameVersion);
            return made;
        };
        const auto creator = player(creatorInBrowser), joiner = player(!creatorInBrowser);
        ASSERT_TRUE(playUntil({creator.get(), joiner.get()},
                                [&] { return creator->client->isConnected() && joiner->client->isConnected(); }));
        ASSERT_TRUE(creator->client->createPrivateRoom());
        ASSERT_TRUE(playUntil({creator.get()}, [&] { return creator->client->inRoom(); }));
        ASSERT_TRUE(joiner->client->joinPrivateRoom(creator->client->roomName()));
        EXPECT_TRUE(playUntil({creator.get(), joiner.get()}, [&] {
            return creator->client->players().size() == 2 && joiner->client->players().size() == 2;
        }));
        EXPECT_EQ(joiner->client->roomName(), creator->client->roomName());
    }
}

// A raw connection to the WebSocket port, for what the game's transport never sends.
struct RawConnection {
    explicit RawConnection(std::uint16_t port, const char* from = "127.0.0.1") : socket(io) {
        socket.open(tcp::v4());
        socket.bind({asio::ip::make_address(from), 0});
        socket.connect({asio::ip::make_address("127.0.0.1"), port});
    }
    // Whether the server closed it (reading its end), rather than leaving it open for `wait`.
    bool closedWithin(std::chrono::milliseconds wait) {
        socket.non_blocking(true);
        const auto deadline = std::chrono::steady_clock::now() + wait;
        char byte;
        while (std::chrono::steady_clock::now() < deadline) {
            beast::error_code error;
            socket.read_some(asio::buffer(&byte, 1), error);
            if (error && error != asio::error::would_block) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    asio::io_context io;
    tcp::socket socket;
};

// The status code of the upgrade's answer to a request offering `protocols` (none: no such header).
int upgradeAnswer(std::uint16_t port, const char* protocols, bool upgrade = true) {
    RawConnection raw(port);
    http::request<http::empty_body> request{http::verb::get, "/", 11};
    request.set(http::field::host, "127.0.0.1");
    if (upgrade) {
        request.set(http::field::connection, "Upgrade");
        request.set(http::field::upgrade, "websocket");
        request.set(http::field::sec_websocket_version, "13");
        request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    }
    if (protocols) request.set(http::field::sec_websocket_protocol, protocols);
    http::write(raw.socket, request);
    asio::streambuf answer;
    asio::read_until(raw.socket, answer, "\r\n");
    std::istream line(&answer);
    std::string version;
    int status = 0;
    line >> version >> status;
    return status;
}

// Like a cookie-less ENet connection request: an upgrade that is not to the room
// service gets no connection, and nothing of it reaches the rooms.
TEST(WebSocketDoor, AHandshakeThatIsNotTheRoomServicesIsRefused) {
    ServerProcess server(withWebSockets({}));
    ASSERT_NE(server.webSocketPort(), 0) << server.output();
    EXPECT_EQ(upgradeAnswer(server.webSocketPort(), nullptr, false), 400);
    EXPECT_EQ(upgradeAnswer(server.webSocketPort(), nullptr), 400);
    EXPECT_EQ(upgradeAnswer(server.webSocketPort(), "chat, superchat"), 400);
    EXPECT_EQ(upgradeAnswer(server.webSocketPort(), "chat, keepfall"), 101);
}

// The close code a WebSocket of the room service gets after sending one message (0: an answer came).
std::uint16_t closeAfter(std::uint16_t port, bool text, const std::vector<std::uint8_t>& message) {
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
    ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
        request.set(http::field::sec_websocket_protocol, link::kWebSocketProtocol);
    }));
    ws.handshake("127.0.0.1", "/");
    ws.text(text);
    ws.write(asio::buffer(message));
    beast::flat_buffer buffer;
    beast::error_code error;
    ws.read(buffer, error);
    return error == websocket::error::closed ? static_cast<std::uint16_t>(ws.reason().code) : 0;
}

// ENet refuses a packet over its size itself; a WebSocket message over it ends the
// connection ("message too big"), and a text message is a protocol violation.
TEST(WebSocketDoor, AMessageOverTheSizeLimitOrInTextEndsTheConnection) {
    ServerProcess server(withWebSockets({}));
    ASSERT_NE(server.webSocketPort(), 0) << server.output();
    const std::vector<std::uint8_t> tooLong(link::kMaxWebSocketMessageBytes + 1, 0);
    EXPECT_EQ(closeAfter(server.webSocketPort(), false, tooLong), static_cast<std::uint16_t>(websocket::close_code::too_big));
    // A hello, good in every byte but the message's kind.
    const auto greeting = link::webSocketMessage(proto::Channel::Reliable, hello());
    EXPECT_EQ(closeAfter(server.webSocketPort(), true, greeting),
              link::closeCodeFor(proto::DisconnectCode::ProtocolViolation));
    EXPECT_EQ(closeAfter(server.webSocketPort(), false, greeting), 0) << "a binary hello is welcomed";
}

// As ENet's gate: a handshake left unfinished frees its place at the handshake timeout,
// and once half the handshakes' places are taken an address may hold only a few, so
// that one address cannot hold the door shut while others come in.
TEST(WebSocketDoor, UnfinishedHandshakesAreBoundedInAllAndPerAddressAndTimeOut) {
    ServerProcess server(withWebSockets({"--handshake-timeout", "3000"}));
    ASSERT_NE(server.webSocketPort(), 0) << server.output();
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int i = 0; i < 32; ++i) silent.push_back(std::make_unique<RawConnection>(server.webSocketPort()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all accepted, each a handshake under way
    RawConnection oneMoreFromThere(server.webSocketPort());
    EXPECT_TRUE(oneMoreFromThere.closedWithin(std::chrono::milliseconds(2000)));
    RawConnection fromElsewhere(server.webSocketPort(), "127.0.0.2");
    EXPECT_FALSE(fromElsewhere.closedWithin(std::chrono::milliseconds(300)));
    // Past the timeout every silent one is gone, and a player from the first address gets in.
    for (auto& raw : silent) EXPECT_TRUE(raw->closedWithin(std::chrono::seconds(10)));
    Peer player(true, server);
    EXPECT_TRUE(player.connected());
}

}  // namespace
}  // namespace kf::net::test
