/*
 * Runs the rooms of one server core: it takes connections and messages in, changes sessions and
 * rooms, and sends the results through the Outbox. receive checks the rate, decodes, insists on a
 * hello first and passes the message to the handle overload for its type. A session points at its
 * room while seated; when its connection drops, the seat is either freed or moved to kept_ until a
 * rejoin or its deadline. Several paths erase the session they work on, so after a cut-off or a
 * move elsewhere the caller must return without touching it.
 */
#include "server/core/room/RoomCore.h"

#include <algorithm>
#include <vector>

#include "server/core/ServerLog.h"
#include "server/core/room/MasterHandover.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"

namespace kf::server {

using proto::Channel;
using proto::DisconnectCode;

namespace {
double seconds(std::uint64_t ms) { return double(ms) / 1000.0; }

}  // namespace

// elsewhere may be null: searches, kept seats and room codes are then not offered to other shards.
RoomCore::RoomCore(RoomCoreConfig config, Outbox& outbox, SearchElsewhere* elsewhere)
    : config_(config), outbox_(outbox), elsewhere_(elsewhere), rooms_(config.firstRoomId, config.roomIdStride),
      kept_(config.keptSeatKey), privateRooms_(config.privateRooms.lifetimeMs), guesses_(config.privateRooms) {}

void RoomCore::connect(PeerId peer, std::uint64_t nowMs, std::string_view address) {
    nowMs_ = nowMs;
    PeerSession session(FloodGuard(config_.limits, nowMs));
    // A connection without an address gets a name of its own, such as "peer 7", so that unnamed
    // connections do not share one ration of room code guesses.
    session.address = address.empty() ? "peer " + std::to_string(peer) : std::string(address);
    sessions_.insert_or_assign(peer, std::move(session));
    // The timeout is the same for everyone, so appending keeps the queue in deadline order.
    greetingDeadlines_.emplace_back(nowMs + config_.greetingTimeoutMs, peer);
}

// The core's regular clock work: kept seats, missing greetings, then private rooms. A greeting
// deadline is not withdrawn when the hello arrives; it is simply ignored once it comes up.
void RoomCore::expireUngreeted(std::uint64_t nowMs) {
    expireKeptSeats(nowMs);
    while (!greetingDeadlines_.empty() && greetingDeadlines_.front().first <= nowMs) {
        const PeerId peer = greetingDeadlines_.front().second;
        greetingDeadlines_.pop_front();
        // Peer ids are never reused: a departed peer's deadline finds no session.
        const auto it = sessions_.find(peer);
        if (it != sessions_.end() && !it->second.greeted) {
            cutOff(peer, DisconnectCode::NoGreeting, "no hello within " + std::to_string(config_.greetingTimeoutMs) + " ms");
        }
    }
    expirePrivateRooms(nowMs);
}

// Forgets the connection without closing it; callers that want it closed tell the outbox
// afterwards. An unknown peer is ignored, so a late report about one already cut off does no harm.
void RoomCore::disconnect(PeerId peer) {
    const auto it = sessions_.find(peer);
    if (it == sessions_.end()) return;
    PeerSession& s = it->second;
    // A seat is kept only if the player asked for it and the room has another seat; a player alone
    // in its room just leaves. Both branches use the session, so it is erased after them.
    if (s.room && s.keepDigest && s.room->seats().size() > 1 && s.room->anyonePresent()) keepSeat(s);
    else leaveRoom(s);
    sessions_.erase(it);
    guesses_.forget(peer);
}

void RoomCore::receive(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes, std::uint64_t nowMs) {
    const auto it = sessions_.find(peer);
    if (it == sessions_.end()) return;  // already cut off; ENet may still hand over what was in flight
    PeerSession& s = it->second;
    ++stats_.messagesIn;
    nowMs_ = nowMs;
    // The rate is charged before decoding, so malformed messages count too. On false the session
    // may already be gone.
    if (!admit(peer, s, bytes.size(), nowMs)) return;
    const auto decoded = proto::decodeClientMessage(bytes, channel);
    if (!decoded) return cutOff(peer, DisconnectCode::ProtocolViolation, decoded.error);
    if (!s.greeted && !std::holds_alternative<proto::Hello>(*decoded.message)) {
        return cutOff(peer, DisconnectCode::ProtocolViolation, "message before hello");
    }
    // Nothing may follow this call: the handler may have erased the session that s refers to.
    std::visit([&](const auto& message) { handle(peer, s, message); }, *decoded.message);
}

// True lets the message through. A drop leaves the session alive, while a disconnect destroys s.
bool RoomCore::admit(PeerId peer, PeerSession& s, std::size_t bytes, std::uint64_t nowMs) {
    switch (s.flood.admit(bytes, nowMs)) {
    case Admission::Accept:
        return true;
    case Admission::Drop:
        ++stats_.messagesDropped;
        drops_.warn(serverLog(), "over the message rate", seconds(nowMs), "peer {}: over its message rate, dropping",
                    peer);
        return false;
    case Admission::Disconnect:
        cutOff(peer, DisconnectCode::Flood, "kept flooding past its rate limit");
        return false;
    }
    return false;
}

// Until this succeeds the session has no lobby and any other message ends the connection. A second
// hello is refused because it could change the lobby under a seated player.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::Hello& m) {
    if (s.greeted) return cutOff(peer, DisconnectCode::ProtocolViolation, "second hello");
    if (m.protocolVersion != proto::kProtocolVersion) {
        return cutOff(peer, DisconnectCode::VersionMismatch, "protocol " + std::to_string(m.protocolVersion));
    }
    s.greeted = true;
    s.lobby = {std::string(m.appId), std::string(m.gameVersion)};
    s.region = m.region;
    s.nickname = m.nickname;
    serverLog().info("peer {}: hello (app '{}', version '{}', region '{}')", peer, m.appId, m.gameVersion,
                     m.region);
    sendTo(peer, Channel::Reliable, proto::encode(proto::Welcome{}));
}

// Offers a search to the other shards, then to the other servers. True means that the caller must
// stop: the session has either moved away and been erased, or its peer has been told where to go.
// False leaves everything as it was.
bool RoomCore::searchElsewhere(PeerId peer, const PeerSession& s, const auto& request) {
    if (elsewhere_ && elsewhere_->moveSearch(peer, s, proto::encode(request))) {
        serverLog().info("peer {}: search moved to another shard", peer);
        sessions_.erase(peer);  // s dies here: the caller returns at once
        return true;
    }
    const auto there = config_.otherServers ? config_.otherServers->withOpenRoom(s.lobby) : std::nullopt;
    // Reached only when no shard took the search; a redirected peer keeps its session here.
    if (!there) return false;
    redirect(peer, *there);
    return true;
}

// The digests of seats already kept and of those that would be kept if their connection dropped
// now.
std::vector<std::uint64_t> RoomCore::heldSeatDigests() const {
    std::vector<std::uint64_t> digests = kept_.digests();
    for (const auto& [peer, session] : sessions_) {
        if (session.room && session.keepDigest) digests.push_back(*session.keepDigest);
    }
    return digests;
}

// Seated sessions count as well: a player can be back on a new connection before the loss of its
// old one has been noticed.
bool RoomCore::holdsSeat(std::uint64_t digest) const {
    if (kept_.find(digest)) return true;
    return std::any_of(sessions_.begin(), sessions_.end(),
                       [&](const auto& entry) { return entry.second.room && entry.second.keepDigest == digest; });
}

bool RoomCore::seatElsewhere(PeerId peer, const PeerSession& s, std::uint64_t digest, const auto& request) {
    // The order matters: moveToSeat may hand the session over, so it is asked only when no seat
    // for this digest is held here.
    if (!elsewhere_ || holdsSeat(digest) || !elsewhere_->moveToSeat(peer, s, digest, proto::encode(request))) {
        return false;
    }
    serverLog().info("peer {}: sent to the shard that keeps its seat", peer);
    sessions_.erase(peer);  // s dies here: the caller returns at once
    return true;
}

// Only tells the peer where to go; the connection stays open.
void RoomCore::redirect(PeerId peer, const ServerAddress& to) {
    serverLog().info("peer {}: sent to {}:{}, where its search is answered", peer, to.host, to.port);
    sendTo(peer, Channel::Reliable, proto::encode(proto::Redirect{to.host, to.port}));
}

// A draining core offers no lobby, so that no search is sent to it.
std::vector<LobbyKey> RoomCore::openLobbies() const {
    if (draining_) return {};
    return rooms_.openLobbies();
}

// Rooms with at least two seats play on, and a kept seat counts: one player waiting for an away
// opponent stays. Calling it again does nothing.
void RoomCore::drain() {
    if (draining_) return;
    draining_ = true;
    // Collected first, because letGo erases from sessions_ and would break the loop over it.
    std::vector<PeerId> idle;
    for (const auto& [peer, session] : sessions_) {
        if (!session.room || session.room->seats().size() < 2) idle.push_back(peer);
    }
    serverLog().info("draining: no new rooms; {} players not in a match let go", idle.size());
    for (const PeerId peer : idle) letGo(peer);
}

void RoomCore::letGo(PeerId peer) {
    disconnect(peer);
    outbox_.disconnect(peer, DisconnectCode::ServerShutdown);
}

// Tries this core's rooms, then the other shards and servers. Only when all of them have nothing
// is the peer refused, or let go if this core is draining.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::JoinRandomRoom& m) {
    if (s.room) return drop(peer, s, "JoinRandomRoom", "already in a room");
    Room* room = draining_ ? nullptr : rooms_.findOpen(s.lobby);
    if (!room && searchElsewhere(peer, s, m)) return;
    if (!room && draining_) return letGo(peer);
    if (!room) return sendTo(peer, Channel::Reliable, proto::encode(proto::JoinRandomFailed{}));
    seatInRoom(peer, s, *room);
}

// With joinOpenRoom this is a search that ends in creation: an open room here, then one elsewhere,
// and only then a new room. Without it, only the draining state and the room limit stand before
// creation.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::CreateRoom& m) {
    const auto refuse = [&](proto::RoomRefusal reason) {
        serverLog().info("peer {}: no room created: {}", peer, proto::roomRefusalName(reason));
        sendTo(peer, Channel::Reliable, proto::encode(proto::CreateRoomFailed{reason}));
    };
    if (s.room) return refuse(proto::RoomRefusal::AlreadyInRoom);
    if (m.maxPlayers < 1 || m.maxPlayers > proto::kMaxSeats) return refuse(proto::RoomRefusal::InvalidSeatCount);
    if (m.joinOpenRoom) {
        // A smaller room could never take the player it would be matched with.
        if (m.maxPlayers != proto::kMaxSeats) return refuse(proto::RoomRefusal::InvalidSeatCount);
        // Messages are handled one at a time: a room opened since this peer's random
        // join failed is found here, and the later of two such peers joins the earlier.
        if (Room* open = draining_ ? nullptr : rooms_.findOpen(s.lobby)) return seatInRoom(peer, s, *open);
        if (searchElsewhere(peer, s, m)) return;
        // Asked only once no open room was found anywhere. False leaves it to this core to open
        // the room.
        if (!draining_ && elsewhere_ && elsewhere_->openOrMove(peer, s, proto::encode(m))) {
            serverLog().info("peer {}: moved to the shard opening a room of its lobby", peer);
            sessions_.erase(peer);  // s dies here
            return;
        }
    }
    // Checked after the search, so a draining core still passes the player on where it can.
    if (draining_) return letGo(peer);
    if (rooms_.size() >= config_.maxRooms) return refuse(proto::RoomRefusal::ServerFull);
    seatInRoom(peer, s, rooms_.create(s.lobby, m.maxPlayers, CreationAllowances(m.othersMayCreate)));
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::LeaveRoom&) {
    if (!s.room) return drop(peer, s, "LeaveRoom", "not in a room");
    // A deliberate leave frees the seat at once, even if the player had asked for it to be kept.
    leaveRoom(s);
    sendTo(peer, Channel::Reliable, proto::encode(proto::LeftRoom{}));
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::SetNickname& m) {
    s.nickname = m.nickname;
    if (!s.room) return;
    // The seat has its own copy of the name, and that copy is what later joiners are shown.
    // Outside a room only the session's copy changes, which is used when the player is next
    // seated.
    if (Seat* seat = s.room->findSeat(s.actor)) seat->nickname = s.nickname;
    sendToOthers(*s.room, peer, Channel::Reliable, proto::encode(proto::NicknameChanged{{s.actor, s.nickname}}));
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::LoadScene& m) {
    Room* room = roomOf(peer, s, "LoadScene");
    if (!room) return;
    if (room->master() != s.actor) return drop(peer, s, "LoadScene", "only the master loads the room's scene");
    // Stored as well as relayed, because welcome gives the scene to whoever joins later. The
    // master itself gets no echo.
    room->setScene(std::string(m.scene));
    sendToOthers(*room, peer, Channel::Reliable, proto::encode(proto::SceneChanged{room->scene()}));
}

// The checks run from the id to the room's limit to the creation policy. Only a refusal by the
// policy is answered to the sender; the others are just logged and counted.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::Instantiate& m) {
    Room* room = roomOf(peer, s, "Instantiate");
    if (!room) return;
    // Actor 2 may use the ids from 2 * kIdsPerActor + 1 to 3 * kIdsPerActor - 1, so two players
    // cannot pick the same id; the multiple itself is left out.
    const bool inOwnRange = m.networkId / proto::kIdsPerActor == s.actor && m.networkId % proto::kIdsPerActor != 0;
    if (!inOwnRange) return drop(peer, s, "Instantiate", "network id outside the sender's range");
    // An id in the sender's own range can still be in use by an object that has since passed to
    // the master.
    if (room->findObject(m.networkId)) return drop(peer, s, "Instantiate", "network id already in use");
    if (room->objectCount() >= config_.maxObjectsPerRoom) {
        return drop(peer, s, "Instantiate", "the room holds its maximum of objects");
    }
    if (const auto refusal = room->creationRefusal(s.actor, m.templateName)) {
        return refuseCreation(peer, s, m, *refusal);
    }
    proto::ObjectCreated created{m.networkId, s.actor, std::string(m.templateName), m.position, m.rotation};
    // Encoded before the move below, which empties the object.
    sendToOthers(*room, peer, Channel::Reliable, proto::encode(created));
    room->addObject(std::move(created));
}

void RoomCore::refuseCreation(PeerId peer, const PeerSession& s, const proto::Instantiate& m,
                              proto::CreationRefusal reason) {
    drop(peer, s, "Instantiate", proto::creationRefusalName(reason), m.templateName);
    sendTo(peer, Channel::Reliable, proto::encode(proto::CreationRefused{m.networkId, reason}));
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::Remove& m) {
    Room* room = roomOf(peer, s, "Remove");
    if (!room) return;
    const proto::ObjectCreated* object = room->findObject(m.networkId);
    if (!object) return drop(peer, s, "Remove", "no such object");
    // Ownership is read from the object and not from its id, since a passed object keeps the id
    // range of its creator.
    if (object->owner != s.actor) return drop(peer, s, "Remove", "only the owner removes an object");
    room->removeObject(m.networkId);
    sendToOthers(*room, peer, Channel::Reliable, proto::encode(proto::ObjectRemoved{m.networkId}));
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::CallRequest& m) {
    Room* room = roomOf(peer, s, "Call");
    if (!room) return;
    // The sender's number comes from its session, so a call cannot claim to come from another
    // player.
    const proto::Bytes relayed = proto::encodeCallDelivered(s.actor, m);
    if (m.target != proto::CallTarget::MasterClient) {
        // The sender ran a call to all itself when it sent it.
        return sendToOthers(*room, peer, Channel::Reliable, relayed);
    }
    // The master may have changed while the call travelled, even to the sender.
    const Seat* master = room->findSeat(room->master());
    // This may be the sender itself, if it is the master. An away master has no connection, and
    // the call is let go.
    if (master && !master->away) sendTo(master->peer, Channel::Reliable, relayed);
}

// Relays only the entries for objects the sender owns. Of five entries, one with an unknown id and
// one for another's object, three go on and one drop is logged.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::StreamUpdate& m) {
    Room* room = roomOf(peer, s, "Stream");
    if (!room) return;
    std::vector<proto::StreamEntry>& owned = streamScratch_;
    // The buffer is shared between calls to spare allocations, so it must be emptied before each
    // use.
    owned.clear();
    std::size_t othersObjects = 0;
    for (const auto& entry : m.entries) {
        const proto::ObjectCreated* object = room->findObject(entry.networkId);
        // An unknown id is an ordinary race: a stream packet may overtake its object's
        // creation, or trail its removal.
        if (!object) continue;
        if (object->owner == s.actor) owned.push_back(entry);
        else ++othersObjects;
    }
    if (othersObjects > 0) {
        drop(peer, s, "Stream", "entries for objects of other players", std::to_string(othersObjects));
    }
    // A packet with nothing left is not relayed at all.
    if (!owned.empty()) {
        sendToOthers(*room, peer, Channel::Stream, proto::encodeStreamDelivered(s.actor, m, owned));
    }
}

// An ack goes to the stream's sender alone; one that names nobody present (a
// player gone or away meanwhile) is an ordinary race and is let go.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::StreamAck& m) {
    Room* room = roomOf(peer, s, "StreamAck");
    if (!room || m.actor == s.actor) return;
    const Seat* sender = room->findSeat(m.actor);
    if (sender && !sender->away) {
        // m.actor names whose stream was received; the message sent on names the one who received
        // it.
        sendTo(sender->peer, Channel::Stream, proto::encode(proto::StreamAcked{s.actor, m.tick, m.part}));
    }
}

// Works only while seated, and a later request replaces the earlier one. The session keeps the
// digest, not the secret.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::KeepSeat& m) {
    if (!roomOf(peer, s, "KeepSeat")) return;
    s.keepDigest = kept_.digest(m.secret);
}

// Gives a kept seat back to its player on a new connection. The seat was never freed, so neither
// seatedPlayers_ nor the directory's view of free seats changes.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::Rejoin& m) {
    if (s.room) return drop(peer, s, "Rejoin", "already in a room");
    const std::uint64_t digest = kept_.digest(m.secret);
    if (seatElsewhere(peer, s, digest, m)) return;
    // Must come before the lookup: it turns a seat still held by the player's old connection into
    // a kept one, which find can then see.
    releaseStaleConnection(peer, digest);
    const KeptSeats::Entry* found = kept_.find(digest);
    Room* room = found ? rooms_.find(found->room) : nullptr;
    // A seat of another game (or version) is not this player's, whatever it proves.
    if (!room || room->key() != s.lobby) {
        serverLog().info("peer {}: no seat kept for its rejoin", peer);
        return sendTo(peer, Channel::Reliable, proto::encode(proto::RejoinFailed{}));
    }
    // Copied out, because take ends the entry that found points to. On the refusals above, the
    // entry stays kept.
    const KeptSeats::Entry entry = *kept_.take(digest);
    room->seatAgain(entry.actor, peer);
    s.room = room;
    s.actor = entry.actor;
    s.keepDigest = digest;
    if (Seat* seat = room->findSeat(entry.actor)) seat->nickname = s.nickname;
    serverLog().info("peer {}: back in {} as actor {}", peer, room->name(), s.actor);
    welcome(peer, s, *room);
    // Names the current master, since a returning master may find that its authority has passed to
    // another player.
    sendToOthers(*room, peer, Channel::Reliable, proto::encode(proto::PlayerReturned{s.actor, room->master()}));
}

// Reports the time left without using the seat up; 0 means that none is kept or its time is over.
void RoomCore::handle(PeerId peer, PeerSession& s, const proto::FindKeptSeat& m) {
    const std::uint64_t digest = kept_.digest(m.secret);
    if (seatElsewhere(peer, s, digest, m)) return;
    releaseStaleConnection(peer, digest);
    const KeptSeats::Entry* found = kept_.find(digest);
    // The comparison guards the unsigned subtraction. With untilMs 95,000 and the clock at 65,000
    // the answer is 30,000 ms. A seat released just above shows the full grace time.
    const std::uint64_t left = found && found->untilMs > nowMs_ ? found->untilMs - nowMs_ : 0;
    sendTo(peer, Channel::Reliable, proto::encode(proto::KeptSeat{static_cast<std::int32_t>(left)}));
}

// Finds another connection seated under the same digest, keeps its seat and cuts it off, so that
// the player can take the seat over.
void RoomCore::releaseStaleConnection(PeerId peer, std::uint64_t digest) {
    for (auto& [other, session] : sessions_) {
        // A session that never asked for its seat to be kept has an empty digest, which equals no
        // value, and is passed over.
        if (other == peer || !session.room || session.keepDigest != digest) continue;
        serverLog().info("peer {}: its player is back on peer {}", other, peer);
        // Called directly instead of through disconnect, which would free the seat of a player
        // alone in its room.
        keepSeat(session);
        // Copied, because other refers to the key inside the entry erased next. Erasing during the
        // loop is allowed only because the function returns right after.
        const PeerId stale = other;
        sessions_.erase(stale);
        outbox_.disconnect(stale, DisconnectCode::ClientLeft);
        return;
    }
}

// Needs a seated session whose keepDigest is set. The session loses its room first, so nothing
// later treats it as seated.
void RoomCore::keepSeat(PeerSession& s) {
    Room* room = s.room;
    const std::int32_t actor = s.actor;
    s.room = nullptr;
    s.actor = 0;
    room->markAway(actor);
    // Read before the authority passes on below. The kept entry carries it so that freeKeptSeat
    // knows to save the remaining objects.
    const bool wasMaster = room->master() == actor;
    kept_.keep({room->id(), actor, *s.keepDigest, nowMs_ + config_.rejoinGraceMs, wasMaster});
    serverLog().info("actor {} dropped from {}: seat kept for {} ms", actor, room->name(), config_.rejoinGraceMs);
    // The argument is evaluated before the call, so passObjects already sees the new master.
    // Players hear of the passed objects before they hear that their owner is away.
    if (wasMaster) passObjects(*room, actor, MasterHandover::passAuthority(*room, actor));
    const proto::PlayerAway away{actor, room->master(), static_cast<std::int32_t>(config_.rejoinGraceMs)};
    sendToOthers(*room, 0, Channel::Reliable, proto::encode(away));
}

// Also moves the core's clock on, which the later steps of the same round use.
void RoomCore::expireKeptSeats(std::uint64_t nowMs) {
    nowMs_ = nowMs;
    for (const KeptSeats::Entry& entry : kept_.expire(nowMs)) freeKeptSeat(entry);
}

void RoomCore::freeKeptSeat(const KeptSeats::Entry& kept) {
    Room* room = rooms_.find(kept.room);
    if (!room) return;
    // Must come before unseat, which drops every object the actor still owns. What an ordinary
    // player owned goes with its seat.
    if (kept.wasMaster) passObjects(*room, kept.actor, MasterHandover::passRemaining(*room, kept.actor));
    room->unseat(kept.actor);
    --seatedPlayers_;
    serverLog().info("actor {} did not return to {}", kept.actor, room->name());
    if (room->empty()) {
        // The code is closed while the room still exists to give its id; remove comes last.
        privateRooms_.closed(room->id());
        return rooms_.remove(room->id());
    }
    rooms_.seatsChanged(*room);
    sendToOthers(*room, 0, Channel::Reliable, proto::encode(proto::PlayerLeft{kept.actor, room->master()}));
}

// Only announces a transfer that has already been made in the room, so room.master() is the
// receiver.
void RoomCore::passObjects(const Room& room, std::int32_t from, const std::vector<std::int32_t>& ids) {
    serverLog().info("{}: {} objects of actor {} pass to the master, actor {}", room.name(), ids.size(), from,
                     room.master());
    for (const proto::Bytes& message : MasterHandover::messages(from, room.master(), ids))
        sendToOthers(room, 0, Channel::Reliable, message);
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::CreatePrivateRoom& m) {
    const auto refuse = [&](proto::RoomRefusal reason) {
        serverLog().info("peer {}: no private room created: {}", peer, proto::roomRefusalName(reason));
        sendTo(peer, Channel::Reliable, proto::encode(proto::CreateRoomFailed{reason}));
    };
    if (s.room) return refuse(proto::RoomRefusal::AlreadyInRoom);
    // Checked after the seat, so that a player already in a match is refused but not disconnected
    // while draining.
    if (draining_) return letGo(peer);
    if (rooms_.size() >= config_.maxRooms) return refuse(proto::RoomRefusal::ServerFull);
    const std::string code = privateRooms_.freshCode();
    Room& room = rooms_.createUnlisted(s.lobby, code, CreationAllowances(m.othersMayCreate));
    // The room's lifetime starts here, before its creator is seated.
    privateRooms_.add(code, room.id(), nowMs_);
    seatInRoom(peer, s, room);
}

void RoomCore::handle(PeerId peer, PeerSession& s, const proto::JoinPrivateRoom& m) {
    if (s.room) return drop(peer, s, "JoinPrivateRoom", "already in a room");
    Room* room = privateRoomFor(peer, s, m.code);
    // The peer has been answered or moved away by now; in the latter case s no longer exists.
    if (!room) return;
    seatInRoom(peer, s, *room);
    // Once the last seat is taken the room no longer expires, even if a player leaves afterwards.
    if (!room->hasFreeSeat()) privateRooms_.joined(room->id());
}

// Returns a room with a free seat for the peer, or null once the peer has been answered,
// redirected or moved. On null the caller must leave s alone.
Room* RoomCore::privateRoomFor(PeerId peer, const PeerSession& s, std::string_view code) {
    const auto refuse = [&](proto::PrivateJoinRefusal reason) -> Room* {
        sendTo(peer, Channel::Reliable, proto::encode(proto::PrivateJoinFailed{reason}));
        return nullptr;
    };
    // Charged before the lookup, so every attempt counts, right or wrong.
    if (!guesses_.admit(peer, s.address, nowMs_)) {
        drop(peer, s, "JoinPrivateRoom", "over its room code guesses", s.address);
        return refuse(proto::PrivateJoinRefusal::TooManyGuesses);
    }
    const auto found = privateRooms_.find(code);
    const auto* reason = std::get_if<proto::PrivateJoinRefusal>(&found);
    // Only an unknown code is asked for elsewhere. One remembered here as expired belonged to this
    // core, and the player is told so.
    if (reason && *reason == proto::PrivateJoinRefusal::NoSuchRoom) {
        // Another shard of this server first, then another server of the fleet.
        if (elsewhere_ && elsewhere_->moveToCode(peer, s, code, proto::encode(proto::JoinPrivateRoom{code}))) {
            serverLog().info("peer {}: sent to the shard of its room code", peer);
            sessions_.erase(peer);  // s dies here: the caller returns at once
            return nullptr;
        }
        const auto there = config_.otherServers ? config_.otherServers->withPrivateRoom(code) : std::nullopt;
        if (there) {
            redirect(peer, *there);
            return nullptr;
        }
    }
    if (reason) {
        serverLog().info("peer {}: room code refused: {}", peer, proto::privateJoinRefusalName(*reason));
        return refuse(*reason);
    }
    // With no reason set, the variant must hold a room id.
    Room* room = rooms_.find(std::get<RoomId>(found));
    // Another game or version never sees the room, as a random join would not.
    if (!room || room->key() != s.lobby) return refuse(proto::PrivateJoinRefusal::NoSuchRoom);
    // A seat kept for an away player counts as taken, so the code cannot give it to someone else.
    if (!room->hasFreeSeat()) return refuse(proto::PrivateJoinRefusal::RoomFull);
    return room;
}

void RoomCore::expirePrivateRooms(std::uint64_t nowMs) {
    for (const RoomId id : privateRooms_.expire(nowMs)) {
        Room* room = rooms_.find(id);
        if (!room) continue;
        serverLog().info("{}: nobody joined within {} s, closing it", room->name(),
                         config_.privateRooms.lifetimeMs / 1000);
        // The peers are copied first: leaveRoom changes the seat list and removes the room with
        // its last player.
        std::vector<PeerId> seated;
        for (const Seat& seat : room->seats()) seated.push_back(seat.peer);
        for (const PeerId peer : seated) {
            // An away seat carries peer 0 and normally finds no session; leaveRoom clears it once
            // nobody present remains.
            const auto it = sessions_.find(peer);
            if (it == sessions_.end()) continue;
            sendTo(peer, Channel::Reliable, proto::encode(proto::PrivateRoomExpired{}));
            // When this empties the room its code is closed too, but stays remembered as expired.
            // The session lives on, so the player can search again.
            leaveRoom(it->second);
            sendTo(peer, Channel::Reliable, proto::encode(proto::LeftRoom{}));
        }
    }
    guesses_.prune(nowMs);
}

// On null the drop is already logged and counted, and the caller only has to return.
Room* RoomCore::roomOf(PeerId peer, const PeerSession& s, std::string_view message) {
    if (!s.room) drop(peer, s, message, "not in a room");
    return s.room;
}

// The room must have a free seat. The player is seated before welcome runs, so the list it
// receives includes itself: actor 2 joining actor 1 is sent both.
void RoomCore::seatInRoom(PeerId peer, PeerSession& s, Room& room) {
    s.room = &room;
    s.actor = room.seat(peer, s.nickname);
    ++seatedPlayers_;
    rooms_.seatsChanged(room);
    serverLog().info("peer {}: joined {} as actor {}", peer, room.name(), s.actor);
    welcome(peer, s, room);
    sendToOthers(room, peer, Channel::Reliable, proto::encode(proto::PlayerEntered{{s.actor, s.nickname}}));
}

// Serves joining and rejoining alike. The room comes first, then its objects in creation order;
// players who are away are listed too.
void RoomCore::welcome(PeerId peer, const PeerSession& s, const Room& room) {
    proto::JoinedRoom joined{room.name(), s.actor, room.master(), room.maxPlayers(), room.scene(), {}};
    for (const Seat& seat : room.seats()) joined.players.push_back({seat.actor, seat.nickname});
    sendTo(peer, Channel::Reliable, proto::encode(joined));
    for (const proto::ObjectCreated* object : room.objectsInCreationOrder()) {
        sendTo(peer, Channel::Reliable, proto::encode(*object));
    }
}

// Frees the seat for good, along with the actor's objects, and does nothing for a session without
// a room. The room may be gone when it returns.
void RoomCore::leaveRoom(PeerSession& s) {
    Room* room = s.room;
    const std::int32_t actor = s.actor;
    s.room = nullptr;
    s.actor = 0;
    if (!room) return;
    room->unseat(actor);
    --seatedPlayers_;
    serverLog().info("actor {} left {}", actor, room->name());
    // With nobody left to play against, the seats kept for a return go too.
    if (!room->anyonePresent()) {
        // If one of two players is away and the other leaves, both seats go: seatedPlayers_ falls
        // by two and the room closes.
        for (const KeptSeats::Entry& away : kept_.forgetRoom(room->id())) {
            room->unseat(away.actor);
            --seatedPlayers_;
        }
    }
    if (room->empty()) {
        privateRooms_.closed(room->id());
        return rooms_.remove(room->id());
    }
    // Reported after the seat is free, so the directory can offer the room again.
    rooms_.seatsChanged(*room);
    sendToOthers(*room, 0, Channel::Reliable, proto::encode(proto::PlayerLeft{actor, room->master()}));
}

// Ends a connection for breaking a rule. It goes through disconnect, so a seat the player asked to
// keep may still be kept. The caller's session reference is dead afterwards.
void RoomCore::cutOff(PeerId peer, DisconnectCode code, std::string_view reason) {
    serverLog().warn("peer {}: cut off ({}): {}", peer, proto::disconnectCodeName(code), reason);
    ++stats_.peersCutOff;
    // The core forgets the peer before the outbox cuts it off, as Outbox expects.
    disconnect(peer);
    outbox_.disconnect(peer, code);
}

// Ignores one message but leaves the connection and session as they are. An actor of 0 in the log
// means that the peer was not seated.
void RoomCore::drop(PeerId peer, const PeerSession& s, std::string_view message, std::string_view reason,
                    std::string_view detail) {
    ++stats_.messagesDropped;
    // The kind names only the message and the reason; the peer and the detail appear just in the
    // text.
    std::string kind(message);
    kind.append(": ").append(reason);
    drops_.warn(serverLog(), kind, seconds(nowMs_), "peer {} (actor {}): {} dropped: {}{}{}{}", peer, s.actor, message,
                reason, detail.empty() ? "" : " (", detail, detail.empty() ? "" : ")");
}

void RoomCore::sendTo(PeerId peer, Channel channel, const proto::Bytes& bytes) {
    ++stats_.messagesOut;
    outbox_.send(peer, channel, bytes);
}

// Callers pass 0 as the exception to reach everyone present, which relies on no connection having
// that id. Each receiver counts as one message out.
void RoomCore::sendToOthers(const Room& room, PeerId except, Channel channel, const proto::Bytes& bytes) {
    for (const Seat& seat : room.seats()) {
        if (seat.peer != except && !seat.away) sendTo(seat.peer, channel, bytes);
    }
}

}  // namespace kf::server
