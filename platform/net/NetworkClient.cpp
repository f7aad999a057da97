/*
 * Runs the client's side of a room server connection as a state machine driven by poll(). Each
 * poll() turns transport events into entries of inbound_, handles them in order unless a scene is
 * loading, writes the streams of this player's objects and sends what outgoing_ holds as far as
 * the budgets allow. Public calls check state_, queue a message and often change state_ at once;
 * the server's answer then arrives in a handle() overload, which updates the room and the object
 * registry before telling the listeners. Scene work goes through bridge_, and redirect_ carries a
 * search from one server to another.
 */
#include "platform/net/NetworkClient.h"

#include <algorithm>
#include <cmath>

#include "platform/net/NetLog.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/MessageType.h"
#include "protocol/ServerMessageCodec.h"
#include "protocol/StreamMessageWriter.h"
#include "protocol/Utf8.h"

namespace kf::net {

using proto::Channel;

namespace {

std::int64_t toMicros(double seconds) { return seconds > 0.0 ? std::llround(seconds * 1e6) : 0; }

// The values in their stream forms, or the reason the room server would refuse them.
const char* compactStream(std::span<const WireValue> written, std::vector<proto::CompactValue>& values) {
    // Checked before the conversion, so an oversized stream costs no further work.
    if (written.size() > proto::kMaxStreamValues) return "too many values";
    values = proto::compactValues(written);
    return proto::checkCompact(proto::compactAll(values).view());
}

}  // namespace

NetworkClient::NetworkClient(std::unique_ptr<Transport> transport, std::unique_ptr<LocalServer> localServer,
                             ClientOptions options)
    : transport_(std::move(transport)),
      localServer_(std::move(localServer)),
      options_(options),
      sendTimer_(options.sendRate),
      streamTimer_(options.streamRate),
      messageBudget_(options.messagesPerSecond, options.messageBurst, 0),
      byteBudget_(options.bytesPerSecond, options.byteBurst, 0) {}

// The transport says goodbye as it closes; what is queued goes out before.
NetworkClient::~NetworkClient() { flushOutgoing(true); }

// --- Connection

bool NetworkClient::connect(const ConnectionSettings& settings, std::string_view gameVersion) {
    if (state_ != ConnectionState::Disconnected) {
        netLog().warn("connect: already {}", connectionStateName(state_));
        return false;
    }
    // Encoded here only to be checked, so that settings the server would refuse fail at the call.
    // The greeting itself is built again in handle(TransportUp), with the nickname as it is by
    // then.
    const proto::Hello hello{proto::kProtocolVersion, settings.appId, gameVersion, settings.region, nickname_};
    if (!acceptable(Channel::Reliable, proto::encode(hello), "connect")) return false;
    // Kept for later attempts: the greeting, the local server probe and the return from a failed
    // redirect all read it.
    settings_ = settings;
    gameVersion_ = gameVersion;
    lastDisconnectCause_.reset();
    state_ = ConnectionState::Connecting;
    transportUp_ = false;
    connectWaitMicros_ = 0;
    // A local server already running counts as tried, so the probe does not start it a second
    // time.
    localServerTried_ = localServer_ && localServer_->running();
    netLog().info("connecting to {}:{}", settings_.host, settings_.port);
    transport_->connect(settings_.host, settings_.port);
    return true;
}

void NetworkClient::disconnect() {
    if (state_ == ConnectionState::Disconnected || state_ == ConnectionState::Disconnecting) return;
    // Sends the whole queue regardless of the budgets, while the transport still accepts messages.
    flushOutgoing(true);
    // Only a request so far: the state becomes Disconnected, and listeners hear of it, when the
    // transport's own event is handled.
    state_ = ConnectionState::Disconnecting;
    transport_->disconnect();
}

bool NetworkClient::isConnected() const {
    return state_ == ConnectionState::ConnectedToMaster || state_ == ConnectionState::Joining ||
           state_ == ConnectionState::InRoom || state_ == ConnectionState::Leaving;
}

// --- Matchmaking

bool NetworkClient::joinRandomRoom() {
    if (state_ != ConnectionState::ConnectedToMaster) {
        netLog().warn("joinRandomRoom: {}", connectionStateName(state_));
        return false;
    }
    proto::Bytes request = proto::encode(proto::JoinRandomRoom{});
    // Recorded before the move below takes the bytes. searchAgain() repeats this request on
    // another server, and failSearch() reads from it which kind of search failed.
    redirect_.searched(request);
    queue(Channel::Reliable, std::move(request));
    // Set on queueing, not on the answer, so a second search is refused until the first one has
    // been answered.
    state_ = ConnectionState::Joining;
    return true;
}

bool NetworkClient::createRoom(int maxPlayers, const proto::CreationPolicy& othersMayCreate) {
    // The server judges the seat count; out-of-range values reach it as 0 and are refused there.
    const auto seats = static_cast<std::uint8_t>(maxPlayers >= 0 && maxPlayers <= 255 ? maxPlayers : 0);
    return requestRoom(proto::CreateRoom{seats, false, othersMayCreate}, "createRoom");
}

bool NetworkClient::createOrJoinRoom(const proto::CreationPolicy& othersMayCreate) {
    // With joinOpenRoom set, requestRoom() records the request as a search that may be redirected,
    // which it does not do for createRoom().
    return requestRoom(proto::CreateRoom{proto::kMaxSeats, true, othersMayCreate}, "createOrJoinRoom");
}

bool NetworkClient::requestRoom(const proto::CreateRoom& request, const char* call) {
    if (state_ != ConnectionState::ConnectedToMaster) {
        netLog().warn("{}: {}", call, connectionStateName(state_));
        return false;
    }
    // A creation policy the server would not read (too many or too long names) stays here.
    proto::Bytes bytes = proto::encode(request);
    // A search may be sent to another server; a room of a given size is made here.
    redirect_.searched(request.joinOpenRoom ? bytes : proto::Bytes{});
    if (!queueChecked(Channel::Reliable, std::move(bytes), call)) return false;
    state_ = ConnectionState::Joining;
    return true;
}

bool NetworkClient::keepSeat(std::string_view secret) {
    if (!inRoom()) {
        netLog().warn("keepSeat: {}", connectionStateName(state_));
        return false;
    }
    // The state stays InRoom; this only asks the server to hold the seat under the secret.
    return queueChecked(Channel::Reliable, proto::encode(proto::KeepSeat{secret}), "KeepSeat");
}

bool NetworkClient::rejoin(std::string_view secret) {
    if (state_ != ConnectionState::ConnectedToMaster) {
        netLog().warn("rejoin: {}", connectionStateName(state_));
        return false;
    }
    if (!queueChecked(Channel::Reliable, proto::encode(proto::Rejoin{secret}), "Rejoin")) return false;
    // JoinedRoom or RejoinFailed ends this state, through the same handlers' checks for Joining as
    // any other search.
    state_ = ConnectionState::Joining;
    return true;
}

bool NetworkClient::findKeptSeat(std::string_view secret) {
    if (state_ != ConnectionState::ConnectedToMaster) {
        netLog().warn("findKeptSeat: {}", connectionStateName(state_));
        return false;
    }
    // A question only: state_ stays ConnectedToMaster, and a KeptSeat answer reaches listeners as
    // onKeptSeatFound.
    return queueChecked(Channel::Reliable, proto::encode(proto::FindKeptSeat{secret}), "FindKeptSeat");
}

bool NetworkClient::createPrivateRoom(const proto::CreationPolicy& othersMayCreate) {
    if (state_ != ConnectionState::ConnectedToMaster) {
        netLog().warn("createPrivateRoom: {}", connectionStateName(state_));
        return false;
    }
    if (!queueChecked(Channel::Reliable, proto::encode(proto::CreatePrivateRoom{othersMayCreate}), "createPrivateRoom")) {
        return false;
    }
    state_ = ConnectionState::Joining;
    return true;
}

bool NetworkClient::joinPrivateRoom(std::string_view code) {
    if (state_ != ConnectionState::ConnectedToMaster) {
        netLog().warn("joinPrivateRoom: {}", connectionStateName(state_));
        return false;
    }
    // A code of the wrong length stays here: the server would cut the sender off for it.
    proto::Bytes request = proto::encode(proto::JoinPrivateRoom{code});
    redirect_.searched(request);
    if (!queueChecked(Channel::Reliable, std::move(request), "joinPrivateRoom")) return false;
    state_ = ConnectionState::Joining;
    return true;
}

bool NetworkClient::leaveRoom() {
    if (state_ != ConnectionState::InRoom) {
        netLog().warn("leaveRoom: {}", connectionStateName(state_));
        return false;
    }
    queue(Channel::Reliable, proto::encode(proto::LeaveRoom{}));
    // The room and its objects stay in place until LeftRoom arrives, or until the connection drops
    // first.
    state_ = ConnectionState::Leaving;
    return true;
}

// --- Players

void NetworkClient::setNickname(std::string_view nickname) {
    // Cuts at a character boundary, so the shortened name is still valid UTF-8.
    const std::string_view fitted = proto::truncateUtf8(nickname, proto::kMaxNicknameBytes);
    if (fitted.size() != nickname.size()) {
        netLog().warn("nickname shortened to '{}' ({} bytes of UTF-8 at most)", fitted, proto::kMaxNicknameBytes);
    }
    nickname_ = fitted;
    // Before the transport is up, the greeting carries the name.
    if (transportUp_ && state_ != ConnectionState::Disconnecting) {
        queue(Channel::Reliable, proto::encode(proto::SetNickname{nickname_}));
    }
    // The local player's entry changes at once, without waiting for the server to report the new
    // name.
    if (room_.active()) room_.rename(room_.localActor(), nickname_);
}

// --- Scene sync

void NetworkClient::loadScene(const std::string& scene) {
    if (!bridge_) {
        netLog().error("loadScene '{}': no scene bridge", scene);
        return;
    }
    // Only the master announces a scene, and only with scene sync on. If the announcement is
    // refused, the room's scene stays as it was, but the scene still loads on this client below.
    if (sceneSync_ && isMasterClient() &&
        queueChecked(Channel::Reliable, proto::encode(proto::LoadScene{scene}), "loadScene")) {
        room_.setScene(scene);
    }
    bridge_->loadScene(scene);
}

// --- Networked objects

NetworkId NetworkClient::instantiate(std::string_view templateName, const glm::vec3& position,
                                     const glm::quat& rotation) {
    if (!requireRoom("instantiate")) return kNoNetworkId;
    const ActorNumber me = room_.localActor();
    const NetworkId id = objects_.allocateId(me);
    if (id == kNoNetworkId) {
        netLog().error("instantiate '{}': every network id of actor {} is in use", templateName, me);
        return kNoNetworkId;
    }
    const std::string name(templateName);
    // Announced before the copy exists, so calls its creation sends reach the others after it.
    if (!queueChecked(Channel::Reliable, proto::encode(proto::Instantiate{id, name, position, rotation}),
                      "instantiate")) {
        return kNoNetworkId;
    }
    // Registered with an empty handle before the copy is built, so an rpc() made during its
    // creation finds the id. Such a call goes out to the others, but runCall() drops its local
    // delivery while the handle is empty.
    objects_.add({id, me, name, {}, false});
    const ObjectHandle handle = bridge_->createFromTemplate(name, {id, me, true}, position, rotation);
    if (!handle) {
        netLog().error("instantiate: no template '{}'", name);
        // Undoes both halves: the local entry, and the announcement already queued, which the
        // Remove follows on the same channel.
        objects_.remove(id);
        queue(Channel::Reliable, proto::encode(proto::Remove{id}));
        return kNoNetworkId;
    }
    // Looked up again because code run during the creation may have destroyed the object.
    if (NetworkObject* object = objects_.find(id)) object->handle = handle;
    return id;
}

bool NetworkClient::registerSceneObject(NetworkId id, ObjectHandle handle) {
    // Scene objects use ids from 1 to kIdsPerActor - 1. The id must be the same on every client,
    // since calls and streams name objects by it alone.
    if (id <= 0 || id >= proto::kIdsPerActor || !handle) {
        netLog().error("registerSceneObject: id {} is not a scene object id (1 to {})", id, proto::kIdsPerActor - 1);
        return false;
    }
    // Owner 0 is nobody, so isOwnedLocally() is false for scene objects and destroy() refuses
    // them.
    if (!objects_.add({id, 0, {}, handle, true})) {
        netLog().error("registerSceneObject: id {} is already registered", id);
        return false;
    }
    return true;
}

void NetworkClient::unregisterSceneObject(NetworkId id) {
    const NetworkObject* object = objects_.find(id);
    // Created objects are left alone here; they leave through destroy(), which also tells the
    // room.
    if (object && object->sceneObject) objects_.remove(id);
}

bool NetworkClient::isOwnedLocally(NetworkId id) const {
    const NetworkObject* object = objects_.find(id);
    return object && !object->sceneObject && room_.active() && object->owner == room_.localActor();
}

bool NetworkClient::destroy(NetworkId id) {
    if (!requireRoom("destroy")) return false;
    const NetworkObject* object = objects_.find(id);
    if (!object) {
        netLog().warn("destroy: no networked object {}", id);
        return false;
    }
    if (!isOwnedLocally(id)) {
        netLog().warn("destroy: object {} is not this player's", id);
        return false;
    }
    // The others are told first, then the local copy goes without waiting for an answer.
    queue(Channel::Reliable, proto::encode(proto::Remove{id}));
    // find() succeeded above, so the optional holds a value. The entry has left the registry
    // before the bridge destroys the object.
    destroyLocally({*objects_.remove(id)});
    return true;
}

// --- Remote calls

bool NetworkClient::rpc(NetworkId id, std::string_view operation, CallTarget target, std::vector<WireValue> args) {
    if (!requireRoom("rpc")) return false;
    if (!objects_.find(id)) {
        netLog().warn("rpc '{}': no networked object {}", operation, id);
        return false;
    }
    const proto::PackedBuffer packed = proto::pack(args);
    proto::Bytes bytes = proto::encode(proto::CallRequest{id, target, operation, packed.view()});
    // Checked even when the call will stay on this client, so bad arguments fail alike whether or
    // not this player is the master.
    if (!acceptable(Channel::Reliable, bytes, "rpc")) return false;
    // A call to the master made by the master runs here and is not sent. For All, the call is
    // queued and also runs here at once. With other targets, or with another player as master, it
    // is only queued.
    const bool masterHere = target == CallTarget::MasterClient && isMasterClient();
    if (!masterHere) queue(Channel::Reliable, std::move(bytes));
    if (target == CallTarget::All || masterHere) runCall(id, room_.localActor(), std::string(operation), args);
    return true;
}

void NetworkClient::runCall(NetworkId id, ActorNumber sender, const std::string& operation,
                            std::span<const WireValue> args) {
    const NetworkObject* object = objects_.find(id);
    // Both local calls from rpc() and delivered ones end here. A missing object is ordinary, since
    // a call can cross with the object's removal, so it is logged and dropped.
    if (!object || !object->handle || !bridge_) {
        peerFaults_.warn(netLog(), "call: no object here", seconds(), "call '{}' from actor {} dropped: no object {} here",
                         operation, sender, id);
        return;
    }
    const CallResult result = bridge_->deliverCall(object->handle, operation, args, {sender, id});
    if (result != CallResult::Delivered) {
        peerFaults_.warn(netLog(), callResultName(result), seconds(), "call '{}' on object {} from actor {} dropped: {}",
                         operation, id, sender, callResultName(result));
    }
}

// --- Frame

void NetworkClient::poll(double dtSeconds) {
    const std::int64_t micros = toMicros(dtSeconds);
    // Budgets run on this sum of frame times rather than on a system clock, so they refill only
    // while poll() is called.
    clockMicros_ += micros;
    if (localServer_) localServer_->poll();
    receiveFromTransport();
    probeForLocalServer(micros);
    deliverInbound();
    // The timer advances first in the condition, so it keeps time outside rooms and during scene
    // loads too. Streams are written after delivery and before the flush, so they build on the
    // latest acknowledgements and can leave in the same frame.
    if (streamTimer_.advance(micros) && inRoom() && !sceneLoading()) writeStreams();
    if (sendTimer_.advance(micros)) flushOutgoing();
}

void NetworkClient::receiveFromTransport() {
    // Events are only decoded and queued here; no handler or listener runs until deliverInbound().
    std::vector<TransportEvent> events;
    transport_->service(events);
    for (auto& event : events) {
        switch (event.kind) {
        case TransportEvent::Kind::Connected:
            // Set on arrival, while state_ follows only when the queued entry is handled, which a
            // loading scene can postpone. flushOutgoing() relies on the transport's present
            // condition.
            transportUp_ = true;
            inbound_.push_back(TransportUp{});
            break;
        case TransportEvent::Kind::Disconnected:
            transportUp_ = false;
            inbound_.push_back(TransportDown{event.cause});
            break;
        case TransportEvent::Kind::Received: {
            auto decoded = proto::decodeServerMessage(event.bytes, event.channel);
            if (!decoded) {
                netLog().error("room server sent a malformed message: {}", decoded.error);
                // Only this message is dropped; the connection and the remaining events carry on.
                break;
            }
            inbound_.push_back(std::move(*decoded.message));
            break;
        }
        }
    }
}

void NetworkClient::probeForLocalServer(std::int64_t elapsedMicros) {
    // Applies only to a first connection to loopback that is still unanswered, and at most once
    // for each connect().
    if (state_ != ConnectionState::Connecting || transportUp_ || localServerTried_ || !localServer_ ||
        !isLoopbackHost(settings_.host)) {
        return;
    }
    connectWaitMicros_ += elapsedMicros;
    // With a probe time of 0.5 s and frames of 16 ms, the 32nd frame passes, at 512 ms. The probe
    // time has to be shorter than the transport's own limit (4 s for an unanswered EnetTransport
    // request), or the attempt fails before a server is started.
    if (connectWaitMicros_ < toMicros(options_.localServerProbeSeconds)) return;
    localServerTried_ = true;
    if (localServer_->start(settings_.port)) {
        netLog().info("no room server answered on {}:{}; this game now runs one there", settings_.host, settings_.port);
    } else {
        // Most likely another game on this machine has just started one.
        netLog().warn("no room server answered on {}:{} and none could be started here; trying again",
                      settings_.host, settings_.port);
    }
    // Tried again in both cases: against the server just started, or against the one that holds
    // the port.
    transport_->connect(settings_.host, settings_.port);
}

// Held while a scene loads, so that what was sent to the new scene finds it started.
void NetworkClient::deliverInbound() {
    // Loading is tested again for each entry, because a handler such as the one for SceneChanged
    // may itself start a load; the rest of the queue then waits.
    while (!inbound_.empty() && !sceneLoading()) {
        // Taken off the queue before it is handled, so the queue is already in order if a listener
        // calls back into the client.
        Inbound next = std::move(inbound_.front());
        inbound_.pop_front();
        std::visit([&](const auto& item) { handle(item); }, next);
    }
}

void NetworkClient::handle(const TransportUp&) {
    // Every server reached during a redirect needs a greeting too, and there state_ is still
    // Joining.
    if (state_ != ConnectionState::Connecting && !redirect_.step()) return;
    const proto::Hello hello{proto::kProtocolVersion, settings_.appId, gameVersion_, settings_.region, nickname_};
    queue(Channel::Reliable, proto::encode(hello));
}

void NetworkClient::handle(const TransportDown& down) {
    // During a redirect a closed connection is an expected step: followRedirect() opens the next
    // one, and neither state_ nor the listeners see a disconnection.
    if (state_ != ConnectionState::Disconnecting && redirect_.step() && followRedirect()) return;
    // A disconnection this client asked for keeps that cause, even if the transport reports
    // another one, such as a timeout while closing.
    const DisconnectCause cause = state_ == ConnectionState::Disconnecting ? DisconnectCause::ClientRequest : down.cause;
    // Read before leaveRoomLocally() clears the room. It also holds in the Leaving state, so
    // onLeftRoom still comes when the connection drops before LeftRoom.
    const bool wasInRoom = room_.active();
    // Messages meant for the old connection must not reach the next server.
    outgoing_.clear();
    if (wasInRoom) leaveRoomLocally();
    state_ = ConnectionState::Disconnected;
    lastDisconnectCause_ = cause;
    netLog().info("disconnected: {}", disconnectCauseName(cause));
    if (wasInRoom) listeners_.notify([](NetworkListener& l) { l.onLeftRoom(); });
    listeners_.notify([&](NetworkListener& l) { l.onDisconnected(cause); });
}

void NetworkClient::handle(const proto::ServerMessage& message) {
    std::visit([&](const auto& m) { handle(m); }, message);
}

void NetworkClient::handle(const proto::Welcome&) {
    // A welcome in the middle of a redirect is not news to the game, which is still waiting for
    // its search: repeat the request and tell nobody.
    if (redirect_.step()) return searchAgain();
    if (state_ != ConnectionState::Connecting) return;
    state_ = ConnectionState::ConnectedToMaster;
    netLog().info("connected to the room server");
    listeners_.notify([](NetworkListener& l) { l.onConnectedToMaster(); });
}

void NetworkClient::handle(const proto::Redirect& m) {
    // A redirect answers a search, so it is ignored without one, and also while an earlier
    // redirect is being followed.
    if (state_ != ConnectionState::Joining || redirect_.step()) return;
    if (m.port == 0 || !redirect_.follow(m)) {
        // The state stays Joining: the request now queued asks this server to settle the search
        // itself, and its answer ends it.
        if (const auto here = redirect_.askedHere()) {
            netLog().info("search sent on again (to {}:{}): making the room here", m.host, m.port);
            return queue(Channel::Reliable, *here);
        }
        netLog().info("search sent on again (to {}:{}): it failed", m.host, m.port);
        return failSearch();
    }
    netLog().info("search sent on to {}:{}", m.host, m.port);
    outgoing_.clear();
    // The Disconnected event this causes brings handle(TransportDown) to followRedirect(), which
    // makes the next connection. state_ must stay Joining until then; Disconnecting would end the
    // redirect.
    transport_->disconnect();
}

bool NetworkClient::followRedirect() {
    using Step = SearchRedirect::Step;
    // The caller has checked that a step is set. Sent from server A to B: A's close connects to B
    // (Arriving); if B fails, the client connects to A again (Returning); if A fails too, the
    // result is false and the caller reports the loss. A Welcome from either one ends the sequence
    // through searchAgain().
    switch (*redirect_.step()) {
    case Step::Leaving:
        redirect_.advance(Step::Arriving);
        transport_->connect(redirect_.target().host, redirect_.target().port);
        return true;
    case Step::Arriving:
        netLog().warn("{}:{} did not answer: searching again on {}:{}", redirect_.target().host,
                      redirect_.target().port, settings_.host, settings_.port);
        redirect_.advance(Step::Returning);
        // settings_ still names the first server, because following a redirect does not change it.
        transport_->connect(settings_.host, settings_.port);
        return true;
    case Step::Returning:
        redirect_.arrived();
        return false;  // lost both: an ordinary disconnection
    }
    return false;
}

void NetworkClient::searchAgain() {
    // Ends the redirect before the request is repeated, so that later events count as those of an
    // ordinary connection. state_ is still Joining, as the answer's handler requires.
    redirect_.arrived();
    queue(Channel::Reliable, redirect_.request());
}

void NetworkClient::failSearch() {
    // The client stays on this server; the state comes first so that a listener can start another
    // search from its notice.
    state_ = ConnectionState::ConnectedToMaster;
    const proto::Bytes& request = redirect_.request();
    // An encoded message starts with its type byte. An empty request is what requestRoom() records
    // for a room of a given size, so it counts as a failed creation.
    switch (request.empty() ? proto::MessageType::CreateRoom : static_cast<proto::MessageType>(request[0])) {
    case proto::MessageType::JoinRandomRoom:
        return listeners_.notify([](NetworkListener& l) { l.onJoinRandomFailed(); });
    case proto::MessageType::JoinPrivateRoom:
        return listeners_.notify(
            [](NetworkListener& l) { l.onPrivateJoinFailed(proto::PrivateJoinRefusal::NoSuchRoom); });
    default:
        return listeners_.notify([](NetworkListener& l) { l.onCreateRoomFailed(proto::RoomRefusal::ServerFull); });
    }
}

void NetworkClient::handle(const proto::JoinRandomFailed&) {
    // An answer that comes when no search is under way is ignored.
    if (state_ != ConnectionState::Joining) return;
    // Set before the notice, so a listener may call createRoom() straight from
    // onJoinRandomFailed().
    state_ = ConnectionState::ConnectedToMaster;
    listeners_.notify([](NetworkListener& l) { l.onJoinRandomFailed(); });
}

void NetworkClient::handle(const proto::CreateRoomFailed& m) {
    if (state_ != ConnectionState::Joining) return;
    state_ = ConnectionState::ConnectedToMaster;
    netLog().warn("no room created: {}", proto::roomRefusalName(m.reason));
    listeners_.notify([&](NetworkListener& l) { l.onCreateRoomFailed(m.reason); });
}

void NetworkClient::handle(const proto::JoinedRoom& m) {
    if (state_ != ConnectionState::Joining) return;
    // The room is filled and the state set before listeners run, so they can already use the room
    // and create objects in it.
    room_.enter(m);
    state_ = ConnectionState::InRoom;
    netLog().info("joined {} as actor {} ({} of {} players)", m.roomName, m.actor, m.players.size(), m.maxPlayers);
    listeners_.notify([](NetworkListener& l) { l.onJoinedRoom(); });
    // inRoom() is asked again because a listener may have left during the notice. The bridge is
    // called directly: loadScene() would announce the scene again if this player is the master.
    if (sceneSync_ && inRoom() && !m.scene.empty() && bridge_) bridge_->loadScene(m.scene);
}

void NetworkClient::handle(const proto::PlayerEntered& m) {
    if (!inRoom()) return;
    // The newcomer holds no earlier values, so the next streams must not refer back to any.
    forgetStreamAcks();
    // A copy, because a listener may change the player list that the reference points into.
    const Player entered = room_.add(m.player);
    listeners_.notify([&](NetworkListener& l) { l.onPlayerEntered(entered); });
}

void NetworkClient::handle(const proto::PlayerLeft& m) {
    if (!inRoom()) return;
    const std::optional<Player> left = room_.remove(m.actor);
    if (!left) return;
    // The leaver's created objects go before the listeners hear of it; scene objects stay.
    destroyLocally(objects_.removeIf([&](const NetworkObject& o) { return !o.sceneObject && o.owner == m.actor; }));
    // Compared before the new master is stored. If master 1 leaves and the message names 2, this
    // is true, and onMasterClientSwitched follows onPlayerLeft.
    const bool masterSwitched = room_.master() != m.masterActor;
    room_.setMaster(m.masterActor);
    listeners_.notify([&](NetworkListener& l) { l.onPlayerLeft(*left); });
    const Player* master = room_.find(m.masterActor);
    if (masterSwitched && master) {
        const Player newMaster = *master;
        listeners_.notify([&](NetworkListener& l) { l.onMasterClientSwitched(newMaster); });
    }
}

void NetworkClient::handle(const proto::NicknameChanged& m) {
    if (inRoom()) room_.rename(m.player.actor, m.player.nickname);
}

void NetworkClient::handle(const proto::SceneChanged& m) {
    if (!inRoom()) return;
    // Recorded even when scene sync is off, so scene() still tells where the room is.
    room_.setScene(m.scene);
    if (sceneSync_ && bridge_) bridge_->loadScene(m.scene);
}

void NetworkClient::handle(const proto::ObjectCreated& m) {
    if (!inRoom() || !bridge_) return;
    // An id already in use keeps its present object; the new creation is ignored rather than
    // replacing it.
    if (!objects_.add({m.networkId, m.owner, m.templateName, {}, false})) {
        peerFaults_.warn(netLog(), "creation: id in use", seconds(),
                         "object {} of actor {} already exists here; creation ignored", m.networkId, m.owner);
        return;
    }
    const ObjectHandle handle =
        // A player back in its kept seat finds its own objects among the room's.
        bridge_->createFromTemplate(m.templateName, {m.networkId, m.owner, m.owner == room_.localActor()}, m.position,
                                    m.rotation);
    if (!handle) {
        peerFaults_.warn(netLog(), "creation: no template", seconds(), "no template '{}': object {} of actor {} left out",
                         m.templateName, m.networkId, m.owner);
        // Without an entry, later calls to this id are dropped and stream messages that carry it
        // go unacknowledged.
        objects_.remove(m.networkId);
        return;
    }
    if (NetworkObject* object = objects_.find(m.networkId)) object->handle = handle;
}

void NetworkClient::handle(const proto::ObjectRemoved& m) {
    if (!inRoom()) return;
    // Unknown ids are ignored, such as that of a creation left out here.
    if (auto removed = objects_.remove(m.networkId)) destroyLocally({std::move(*removed)});
}

void NetworkClient::handle(const proto::CallDelivered& m) {
    if (inRoom()) runCall(m.networkId, m.sender, m.operation, m.args);
}

void NetworkClient::handle(const proto::StreamDelivered& m) {
    if (!inRoom() || !bridge_) return;
    const std::optional<std::uint16_t> base = streamBase(m.tick, m.baseAge);
    // One entry that cannot be read withholds the acknowledgement of the whole message, as an
    // acknowledgement covers every object in it.
    bool allRead = true;
    for (const auto& entry : m.entries) {
        NetworkObject* object = objects_.find(entry.networkId);
        if (!object) {  // not made here (yet); the next packet follows
            allRead = false;
            continue;
        }
        // Fills in values the sender marked as repeated from the base tick. Taken even when the
        // object has no handle, so that the record of received values stays complete.
        const auto values = object->receivedStream.take(m.tick, base, entry.values);
        if (!values) {
            netLog().debug("stream of object {} from actor {} skipped: it repeats values of a tick not read",
                           entry.networkId, m.sender);
            allRead = false;
            continue;
        }
        if (!object->handle) continue;  // kept, but never made here: nothing reads it
        StreamReader reader(*values);
        bridge_->readStream(object->handle, reader, {m.sender, entry.networkId});
        if (reader.failed()) {
            peerFaults_.warn(netLog(), "stream: unreadable", seconds(), "stream of object {} from actor {}: {}",
                             entry.networkId, m.sender, reader.error());
        }
        // A packet the game left unread (one it refuses) is not taken.
        if (reader.failed() || reader.hasMore()) allRead = false;
    }
    // Only a message read whole, and taken, is acknowledged: the sender's repeats
    // then start from values this player holds, and a stream nobody should send
    // gets no answer.
    if (allRead) queueChecked(Channel::Stream, proto::encode(proto::StreamAck{m.sender, m.tick, m.part}), "stream ack");
}

void NetworkClient::handle(const proto::StreamAcked& m) {
    if (!inRoom()) return;
    // Tick and part together name one message, and the ids are those it carried. Objects removed
    // since then are skipped.
    for (const NetworkId id : streamAcks_.acknowledge(m.tick, m.part)) {
        if (NetworkObject* object = objects_.find(id)) object->sentStream.acknowledge(m.tick);
    }
}

void NetworkClient::handle(const proto::LeftRoom&) {
    // Also accepted after an expired private room, whose handler sets Leaving although this client
    // never asked to leave.
    if (state_ != ConnectionState::Leaving) return;
    leaveRoomLocally();
    state_ = ConnectionState::ConnectedToMaster;
    listeners_.notify([](NetworkListener& l) { l.onLeftRoom(); });
}

void NetworkClient::handle(const proto::PlayerAway& m) {
    if (!inRoom()) return;
    const Player* away = room_.find(m.actor);
    if (!away) return;
    // Copied before the notices, in which a listener might change the player list.
    const Player player = *away;
    netLog().info("actor {} dropped; its seat is kept for {} ms", m.actor, m.graceMs);
    listeners_.notify([&](NetworkListener& l) { l.onPlayerAway(player, m.graceMs / 1000.0); });
    // Unlike a player who left, one who is away keeps its place in the list and its objects; only
    // the master's role may move on.
    switchMaster(m.masterActor);
}

void NetworkClient::handle(const proto::PlayerReturned& m) {
    if (!inRoom()) return;
    const Player* back = room_.find(m.actor);
    if (!back) return;
    // The returning player may have lost the values it once acknowledged, so this player's next
    // streams are written whole.
    forgetStreamAcks();
    // It may come back as a game started afresh, numbering its stream ticks anew.
    for (const NetworkId id : objects_.createdBy(m.actor)) objects_.find(id)->receivedStream = {};
    const Player player = *back;
    listeners_.notify([&](NetworkListener& l) { l.onPlayerReturned(player); });
    switchMaster(m.masterActor);
}

void NetworkClient::handle(const proto::ObjectsPassed& m) {
    if (!inRoom()) return;
    for (const proto::PassedObject& passed : m.objects) {
        NetworkObject* object = objects_.find(passed.networkId);
        // Passes on only objects that still belong to the named actor; scene objects have no owner
        // to change.
        if (!object || object->sceneObject || object->owner != m.fromActor) continue;
        // From here isOwnedLocally() follows the new owner, so the player who received the object
        // may destroy it.
        object->owner = m.toActor;
        // The new owner's stream starts afresh; a receiver takes its first tick whole.
        object->sentStream = {};
        object->receivedStream = {};
        if (bridge_ && object->handle)
            bridge_->changeIdentity(object->handle, {passed.networkId, m.toActor, m.toActor == room_.localActor()});
    }
    netLog().info("{} objects of actor {} belong to actor {} now", m.objects.size(), m.fromActor, m.toActor);
}

void NetworkClient::switchMaster(ActorNumber master) {
    // Player messages name the master even when it is unchanged, and then no notice is due.
    if (room_.master() == master) return;
    room_.setMaster(master);
    // A master missing from the list is still recorded, but without a player to hand over there is
    // no notice.
    if (const Player* newMaster = room_.find(master)) {
        const Player player = *newMaster;
        listeners_.notify([&](NetworkListener& l) { l.onMasterClientSwitched(player); });
    }
}

void NetworkClient::handle(const proto::RejoinFailed&) {
    if (state_ != ConnectionState::Joining) return;
    state_ = ConnectionState::ConnectedToMaster;
    netLog().info("no seat kept for this player");
    listeners_.notify([](NetworkListener& l) { l.onRejoinFailed(); });
}

void NetworkClient::handle(const proto::KeptSeat& m) {
    // No state check, since findKeptSeat() changed no state. Milliseconds become seconds: 2500 is
    // reported as 2.5.
    listeners_.notify([&](NetworkListener& l) { l.onKeptSeatFound(m.graceLeftMs / 1000.0); });
}

void NetworkClient::handle(const proto::CreationRefused& m) {
    // instantiate() builds the local copy before the server has judged it; a refusal takes that
    // copy back. An object already destroyed or passed to another player is left alone.
    if (!inRoom() || !isOwnedLocally(m.networkId)) return;
    auto refused = objects_.remove(m.networkId);
    if (!refused) return;
    netLog().warn("the room refused object {} ('{}'): {}", m.networkId, refused->templateName,
                  proto::creationRefusalName(m.reason));
    destroyLocally({std::move(*refused)});
    listeners_.notify([&](NetworkListener& l) { l.onCreationRefused(m.networkId, m.reason); });
}

void NetworkClient::handle(const proto::PrivateJoinFailed& m) {
    if (state_ != ConnectionState::Joining) return;
    state_ = ConnectionState::ConnectedToMaster;
    netLog().info("no seat behind that room code: {}", proto::privateJoinRefusalName(m.reason));
    listeners_.notify([&](NetworkListener& l) { l.onPrivateJoinFailed(m.reason); });
}

void NetworkClient::handle(const proto::PrivateRoomExpired&) {
    if (!inRoom()) return;
    netLog().info("the private room {} closed: nobody joined in time", room_.name());
    // The server has taken this player out; its LeftRoom follows.
    state_ = ConnectionState::Leaving;
    // The room's contents are still in place during this notice; onLeftRoom follows once LeftRoom
    // is handled.
    listeners_.notify([](NetworkListener& l) { l.onPrivateRoomExpired(); });
}

// --- Streams

void NetworkClient::writeStreams() {
    dropQueuedStreams();
    ++streamTick_;
    // The earlier tick whose values this one may repeat; empty when there is none to build on.
    const std::optional<std::uint16_t> base = streamAcks_.baseFor(streamTick_);
    std::vector<OutgoingStream> streams;
    for (const NetworkId id : objects_.createdBy(room_.localActor())) {
        if (auto values = writeStream(*objects_.find(id), base)) streams.push_back({id, std::move(*values)});
    }
    // Objects with the same value types next to each other share one declaration of them.
    std::sort(streams.begin(), streams.end(), [](const OutgoingStream& a, const OutgoingStream& b) {
        return proto::fewerRunsFirst({a.id, a.values.view()}, {b.id, b.values.view()});
    });
    // Sent as an age: tick 100 on base 97 gives 3, and the receiver's streamBase() subtracts it
    // again. 0 means no base, so a base has to be 1 to 255 ticks old.
    sendStreams(streams, base ? static_cast<std::uint8_t>(streamTick_ - *base) : std::uint8_t{0});
}

std::optional<proto::CompactBuffer> NetworkClient::writeStream(NetworkObject& object, std::optional<std::uint16_t> base) {
    StreamWriter writer;
    // An object whose creation has not finished, or for which the bridge has nothing to send, is
    // left out of this tick.
    if (!object.handle || !bridge_->writeStream(object.handle, writer)) return std::nullopt;
    std::vector<proto::CompactValue> values;
    if (const char* error = compactStream(writer.values(), values)) {
        netLog().warn("stream of object {} not sent: {}", object.networkId, error);
        return std::nullopt;
    }
    // Done after the check, on values already accepted. The written values go in as well, so the
    // object can keep a record of this tick for later ones to repeat.
    object.sentStream.markRepeats(streamTick_, base, writer.values(), values);
    return proto::compactAll(values);
}

// As many messages as it takes for each to cross in one datagram.
void NetworkClient::sendStreams(std::span<const OutgoingStream> streams, std::uint8_t baseAge) {
    std::optional<proto::StreamMessageWriter> message;
    std::uint8_t part = 0;
    std::vector<NetworkId> ids;
    const auto send = [&] {
        // Only a queued message is recorded under its tick and part, so that a later
        // acknowledgement finds the ids it carried.
        if (queueChecked(Channel::Stream, message->finish(), "stream")) streamAcks_.sent(streamTick_, part, std::move(ids));
        // Makes the vector reusable whether or not it was moved from.
        ids.clear();
        ++part;
    };
    for (const auto& [id, values] : streams) {
        const proto::StreamEntry entry{id, values.view()};
        // A full or oversized message refuses the entry, which then opens the next part. If two of
        // three streams fit together, part 0 carries those two and part 1 the third.
        if (message && message->entryCount() < proto::kMaxStreamEntries &&
            message->add(entry, proto::kStreamMessageBytes)) {
            ids.push_back(id);
            continue;
        }
        if (message) send();
        message.emplace(streamTick_, part, baseAge);
        // Added without the size limit, so a stream too large for the limit on its own still goes
        // out, in a message it starts.
        message->add(entry);
        ids.push_back(id);
    }
    // Sends the last, partly filled message; with no streams at all, nothing is sent.
    if (message) send();
}

// Whoever receives this player's streams now holds none of its values.
void NetworkClient::forgetStreamAcks() {
    // Both records go together: the messages awaiting an acknowledgement, and what each of this
    // player's objects counts as acknowledged.
    streamAcks_.forget();
    for (const NetworkId id : objects_.createdBy(room_.localActor())) objects_.find(id)->sentStream.forgetAcknowledgements();
}

std::optional<std::uint16_t> NetworkClient::streamBase(std::uint16_t tick, std::uint8_t baseAge) {
    if (baseAge == 0) return std::nullopt;
    // The cast wraps as the tick counter does: tick 1 with age 3 gives 65534.
    return static_cast<std::uint16_t>(tick - baseAge);
}

// --- Room clean-up

void NetworkClient::destroyLocally(std::vector<NetworkObject> objects) {
    if (!bridge_) return;
    for (const auto& object : objects) {
        // An object without a handle never got a scene copy, so there is nothing to destroy.
        if (object.handle) bridge_->destroyObject(object.handle);
    }
}

// A player who leaves a room keeps none of the room's created objects.
void NetworkClient::leaveRoomLocally() {
    // Scene objects stay registered, since they belong to the loaded scene and not to the room.
    destroyLocally(objects_.removeIf([](const NetworkObject& o) { return !o.sceneObject; }));
    room_.clear();
}

// --- Outgoing

bool NetworkClient::acceptable(Channel channel, const proto::Bytes& bytes, std::string_view what) const {
    // Decodes this client's own bytes as a client message, so that a limit is enforced by the
    // codec and need not be repeated at each call. Failure is logged here, and callers only pass
    // the result on.
    const auto decoded = proto::decodeClientMessage(bytes, channel);
    if (!decoded) netLog().error("{}: not sent, the room server would refuse it: {}", what, decoded.error);
    return static_cast<bool>(decoded);
}

// Both channels share one queue in call order; nothing reaches the transport before
// flushOutgoing().
void NetworkClient::queue(Channel channel, proto::Bytes bytes) { outgoing_.emplace_back(channel, std::move(bytes)); }

bool NetworkClient::queueChecked(Channel channel, proto::Bytes bytes, std::string_view what) {
    if (!acceptable(channel, bytes, what)) return false;
    queue(channel, std::move(bytes));
    return true;
}

// A stream packet still waiting is superseded by the one about to be written.
// Acknowledgements stay: each names a message of its own.
void NetworkClient::dropQueuedStreams() {
    std::erase_if(outgoing_, [](const auto& message) {
        // The first byte is the message type, which tells streams from the acknowledgements on the
        // same channel.
        return message.first == Channel::Stream && message.second.front() == static_cast<std::uint8_t>(proto::MessageType::Stream);
    });
}

void NetworkClient::flushOutgoing(bool all) {
    // While the transport is down the queue is kept, not dropped; handle(TransportDown) and a
    // redirect clear it.
    if (!transportUp_ || outgoing_.empty()) return;
    const auto nowMs = std::uint64_t(clockMicros_ / 1000);
    std::size_t sent = 0;
    for (const auto& [channel, bytes] : outgoing_) {
        // Stops at the first message over budget instead of skipping it, so the order holds. If
        // five wait and the budgets cover three, two stay at the front for the next flush. With
        // all set, the budgets are not touched.
        if (!all && !(messageBudget_.take(1.0, nowMs) && byteBudget_.take(double(bytes.size()), nowMs))) break;
        transport_->send(channel, bytes);
        ++sent;
    }
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + std::ptrdiff_t(sent));
    if (sent == 0) return;
    transport_->flush();
}

// Passing means that the client is in a room and bridge_ is set, which is why instantiate() uses
// bridge_ without a test of its own.
bool NetworkClient::requireRoom(std::string_view what) const {
    if (!inRoom()) {
        netLog().warn("{}: not in a room ({})", what, connectionStateName(state_));
        return false;
    }
    if (!bridge_) {
        netLog().error("{}: no scene bridge", what);
        return false;
    }
    return true;
}

}  // namespace kf::net
