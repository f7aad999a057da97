#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/net/ClientRoom.h"
#include "platform/net/ConnectionSettings.h"
#include "platform/net/ConnectionState.h"
#include "platform/net/ListenerList.h"
#include "platform/net/LocalServer.h"
#include "platform/net/NetworkObjectRegistry.h"
#include "platform/net/RateTimer.h"
#include "platform/net/SceneBridge.h"
#include "platform/net/SearchRedirect.h"
#include "platform/net/StreamAcks.h"
#include "platform/net/Transport.h"
#include "protocol/ClientMessages.h"
#include "protocol/ServerMessages.h"
#include "link/CountedLog.h"
#include "link/TokenBucket.h"

namespace kf::net {

struct ClientOptions {
    // How long (in the caller's time) to wait for a server on loopback before
    // starting one inside the game.
    double localServerProbeSeconds = 1.0;
    int sendRate = 30;    // outgoing messages leave this many times a second
    int streamRate = 10;  // state streams are written this many times a second
    // What leaves per second at most, kept under the room server's own limits
    // (240 messages, 256 KB a second) so that a burst (a hundred units made
    // in one frame) waits for the next sends instead of being dropped there.
    double messagesPerSecond = 200.0;
    double messageBurst = 400.0;
    double bytesPerSecond = 200.0 * 1024.0;
    double byteBurst = 400.0 * 1024.0;
};

// The multiplayer service as the game uses it: connection, random matchmaking
// into two-seat rooms, players and the master client, scene sync, networked
// objects, remote calls and state streams. One thread: everything happens in
// the caller's calls and in poll(), which the engine calls once per frame with
// the frame's real (unscaled) duration; that is the client's only clock.
class NetworkClient {
public:
    NetworkClient(std::unique_ptr<Transport> transport, std::unique_ptr<LocalServer> localServer = nullptr,
                  ClientOptions options = {});
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    void setSceneBridge(SceneBridge* bridge) { bridge_ = bridge; }
    void addListener(NetworkListener& listener) { listeners_.add(listener); }
    void removeListener(NetworkListener& listener) { listeners_.remove(listener); }
    // Whoever listens here listens to the other client from now on.
    void moveListenersTo(NetworkClient& other) { listeners_.moveTo(other.listeners_); }

    // --- Connection
    // False (logged) when already connected or the settings do not fit the protocol.
    bool connect(const ConnectionSettings& settings, std::string_view gameVersion);
    // What is queued still goes out first.
    void disconnect();
    ConnectionState state() const { return state_; }
    // On the server: in the lobby or in a room.
    bool isConnected() const;
    bool inRoom() const { return state_ == ConnectionState::InRoom; }
    const std::string& gameVersion() const { return gameVersion_; }
    // Why the last connection ended; none before the first ended or once a new one is asked for.
    const std::optional<DisconnectCause>& lastDisconnectCause() const { return lastDisconnectCause_; }

    // --- Matchmaking (from ConnectedToMaster)
    bool joinRandomRoom();
    // The server names the room; it seats 1 or 2 players. othersMayCreate is what
    // the room lets players other than its master create (open: anything); the
    // texts it views need only last the call.
    bool createRoom(int maxPlayers = proto::kMaxSeats, const proto::CreationPolicy& othersMayCreate = {});
    // After a failed random join: the server seats this player in a room that has
    // opened since (its creator stays master), or else makes a two-seat room, so
    // that two players searching at the same moment meet instead of each waiting
    // alone. onJoinedRoom reports either; players() tells which. othersMayCreate
    // holds only for a room this makes.
    bool createOrJoinRoom(const proto::CreationPolicy& othersMayCreate = {});
    // A two-seat room only its code opens: its name (roomName) is that code, made
    // by the server, for this player to hand to a friend. onJoinedRoom reports it.
    bool createPrivateRoom(const proto::CreationPolicy& othersMayCreate = {});
    // The seat in the private room of that code; onPrivateJoinFailed says why not.
    bool joinPrivateRoom(std::string_view code);
    bool leaveRoom();
    // --- Rejoining after a drop. The secret is this install's own (never the name).
    // In a room: should this connection drop, the server keeps the seat for the secret.
    bool keepSeat(std::string_view secret);
    // From ConnectedToMaster: back into the seat kept for the secret; onJoinedRoom
    // (with the room's live objects, as a join) or onRejoinFailed answers.
    bool rejoin(std::string_view secret);
    // From ConnectedToMaster: whether a seat is kept for the secret; onKeptSeatFound answers.
    bool findKeptSeat(std::string_view secret);
    const std::string& roomName() const { return room_.name(); }
    int maxPlayers() const { return room_.maxPlayers(); }

    // --- Players
    // Shortened to what the protocol carries; the others see it at once when in a room.
    void setNickname(std::string_view nickname);
    const std::string& nickname() const { return nickname_; }
    const std::vector<Player>& players() const { return room_.players(); }
    const Player* localPlayer() const { return room_.find(room_.localActor()); }
    const Player* findPlayer(ActorNumber actor) const { return room_.find(actor); }
    const Player* masterClient() const { return room_.find(room_.master()); }
    bool isMasterClient() const { return inRoom() && room_.master() == room_.localActor(); }
    // The player after this one by actor number, wrapping round; null when alone.
    const Player* nextPlayer(const Player& player) const { return room_.next(player.actorNumber); }

    // --- Scene sync
    void setSceneSync(bool on) { sceneSync_ = on; }
    bool sceneSync() const { return sceneSync_; }
    // Loads the scene here; with scene sync on, the master takes the room's
    // other players (and everyone who joins later) along.
    void loadScene(const std::string& scene);

    // --- Networked objects
    // A copy of the template on every player of the room, owned by this player.
    // Returns its network id, or kNoNetworkId (logged) when it cannot be made. One
    // the room refuses (its creator's policy) is logged, taken out of this player's
    // scene and reported by onCreationRefused; no other player saw it.
    NetworkId instantiate(std::string_view templateName, const glm::vec3& position, const glm::quat& rotation);
    // A scene object with a fixed id (1 .. 999999), the same on every player.
    bool registerSceneObject(NetworkId id, ObjectHandle handle);
    void unregisterSceneObject(NetworkId id);
    const NetworkObject* findObject(NetworkId id) const { return objects_.find(id); }
    bool isOwnedLocally(NetworkId id) const;
    // Only the owner removes an object; the removal reaches every player.
    bool destroy(NetworkId id);
    // The networked objects this player made in the room and has not removed.
    std::vector<NetworkId> ownObjects() const { return objects_.createdBy(room_.localActor()); }

    // --- Remote calls
    // Runs the named operation on the object's copies: on all players (here at
    // once), on the others, or on the master client.
    bool rpc(NetworkId id, std::string_view operation, CallTarget target, std::vector<WireValue> args = {});

    // --- Rates (per second)
    void setSendRate(int perSecond) { sendTimer_.setRate(perSecond); }
    void setStreamRate(int perSecond) { streamTimer_.setRate(perSecond); }
    int sendRate() const { return sendTimer_.rate(); }
    int streamRate() const { return streamTimer_.rate(); }

    void poll(double dtSeconds);
    // What other players sent that this client dropped, by kind ("call: no object here", ...).
    std::map<std::string, std::int64_t> dropsByKind() const { return peerFaults_.counts(); }
    // What has crossed the connection so far.
    TransportTraffic traffic() const { return transport_->traffic(); }

private:
    struct TransportUp {};
    struct TransportDown {
        DisconnectCause cause;
    };
    using Inbound = std::variant<proto::ServerMessage, TransportUp, TransportDown>;

    bool requestRoom(const proto::CreateRoom& request, const char* call);
    void receiveFromTransport();
    void probeForLocalServer(std::int64_t elapsedMicros);
    void deliverInbound();
    bool sceneLoading() const { return bridge_ && bridge_->isLoading(); }

    void handle(const TransportUp& up);
    void handle(const TransportDown& down);
    void handle(const proto::ServerMessage& message);
    void handle(const proto::Welcome& m);
    void handle(const proto::JoinRandomFailed& m);
    void handle(const proto::CreateRoomFailed& m);
    void handle(const proto::JoinedRoom& m);
    void handle(const proto::PlayerEntered& m);
    void handle(const proto::PlayerLeft& m);
    void handle(const proto::NicknameChanged& m);
    void handle(const proto::SceneChanged& m);
    void handle(const proto::ObjectCreated& m);
    void handle(const proto::ObjectRemoved& m);
    void handle(const proto::CallDelivered& m);
    void handle(const proto::StreamDelivered& m);
    void handle(const proto::StreamAcked& m);
    void handle(const proto::LeftRoom& m);
    void handle(const proto::CreationRefused& m);
    void handle(const proto::PlayerAway& m);
    void handle(const proto::PlayerReturned& m);
    void handle(const proto::RejoinFailed& m);
    void handle(const proto::KeptSeat& m);
    void handle(const proto::PrivateJoinFailed& m);
    void handle(const proto::PrivateRoomExpired& m);
    void handle(const proto::ObjectsPassed& m);
    void handle(const proto::Redirect& m);
    // The connection ended on the way to or from the server a search was sent to:
    // the next step taken, or false when there is none left.
    bool followRedirect();
    // Greeted where the redirect led: the search is asked there.
    void searchAgain();
    // The search ends as if the server had refused it.
    void failSearch();
    // The room's master is now this actor: notices it when it changed.
    void switchMaster(ActorNumber master);

    void runCall(NetworkId id, ActorNumber sender, const std::string& operation, std::span<const WireValue> args);
    struct OutgoingStream {
        NetworkId id = kNoNetworkId;
        proto::CompactBuffer values;
    };
    void writeStreams();
    std::optional<proto::CompactBuffer> writeStream(NetworkObject& object, std::optional<std::uint16_t> base);
    void sendStreams(std::span<const OutgoingStream> streams, std::uint8_t baseAge);
    void forgetStreamAcks();
    static std::optional<std::uint16_t> streamBase(std::uint16_t tick, std::uint8_t baseAge);
    void destroyLocally(std::vector<NetworkObject> objects);
    void leaveRoomLocally();

    // Every outgoing message is first run through the server's own decoder, so
    // nothing the server would refuse (and cut this client off for) leaves.
    bool acceptable(proto::Channel channel, const proto::Bytes& bytes, std::string_view what) const;
    void queue(proto::Channel channel, proto::Bytes bytes);
    bool queueChecked(proto::Channel channel, proto::Bytes bytes, std::string_view what);
    // Sends what is queued, in order, as far as the outgoing budget allows;
    // `all` sends everything (a goodbye).
    void flushOutgoing(bool all = false);
    void dropQueuedStreams();
    bool requireRoom(std::string_view what) const;
    double seconds() const { return double(clockMicros_) / 1e6; }

    std::unique_ptr<Transport> transport_;
    std::unique_ptr<LocalServer> localServer_;
    ClientOptions options_;
    SceneBridge* bridge_ = nullptr;
    ListenerList listeners_;

    ConnectionState state_ = ConnectionState::Disconnected;
    ConnectionSettings settings_;
    std::string gameVersion_;
    std::string nickname_;
    bool transportUp_ = false;
    std::optional<DisconnectCause> lastDisconnectCause_;
    std::int64_t connectWaitMicros_ = 0;
    bool localServerTried_ = false;

    ClientRoom room_;
    SearchRedirect redirect_;
    NetworkObjectRegistry objects_;
    bool sceneSync_ = false;

    std::deque<Inbound> inbound_;
    std::vector<std::pair<proto::Channel, proto::Bytes>> outgoing_;
    RateTimer sendTimer_;
    RateTimer streamTimer_;
    std::int64_t clockMicros_ = 0;  // the sum of poll()'s times
    link::TokenBucket messageBudget_;
    link::TokenBucket byteBudget_;
    std::uint16_t streamTick_ = 0;  // numbers this player's stream ticks, for the receivers' repeats
    StreamAcks streamAcks_;
    // A peer's faulty messages: counted per kind, a line a second of each.
    link::CountedLog peerFaults_{"dropped"};
};

}  // namespace kf::net
