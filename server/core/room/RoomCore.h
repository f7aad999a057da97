#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "link/CountedLog.h"
#include "protocol/ClientMessages.h"
#include "protocol/WireWriter.h"
#include "server/core/room/CoreStats.h"
#include "server/core/room/GuessGate.h"
#include "server/core/room/KeptSeats.h"
#include "server/core/room/Outbox.h"
#include "server/core/room/PeerSession.h"
#include "server/core/room/PrivateRooms.h"
#include "server/core/room/RoomCoreConfig.h"
#include "server/core/room/RoomDirectory.h"
#include "server/core/room/SearchElsewhere.h"

namespace kf::server {

// The rules of the room service, apart from any transport: matchmaking, seats,
// the master client, scene sync, live objects and the routing of calls and
// streams. The ENet server and the in-process loopback both drive it, so the
// rules exist once. Every message is checked before it is decoded and every
// relayed message carries the actor number the core knows for its sender.
class RoomCore {
public:
    // A core of a sharded server searches the other shards through elsewhere.
    RoomCore(RoomCoreConfig config, Outbox& outbox, SearchElsewhere* elsewhere = nullptr);

    // address names where the peer comes from (code guesses are rationed by it);
    // a peer of no known address is an address of its own.
    void connect(PeerId peer, std::uint64_t nowMs, std::string_view address = {});
    // The peer left or vanished: it leaves its room as if it had asked to.
    void disconnect(PeerId peer);
    void receive(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes, std::uint64_t nowMs);
    // Cuts off the connections that have not greeted within the greeting timeout,
    // and frees the kept seats whose grace is over, and closes the private rooms
    // nobody joined within their lifetime: the hosts' periodic pass.
    void expireUngreeted(std::uint64_t nowMs);
    // Frees the kept seats whose grace is over: their players left.
    void expireKeptSeats(std::uint64_t nowMs);
    // Closes the private rooms nobody joined within their lifetime: their
    // creators hear PrivateRoomExpired, then LeftRoom.
    void expirePrivateRooms(std::uint64_t nowMs);

    std::size_t roomCount() const { return rooms_.size(); }
    std::size_t playerCount() const { return seatedPlayers_; }
    std::size_t peerCount() const { return sessions_.size(); }
    const CoreStats& stats() const { return stats_; }
    // Messages dropped so far by kind ("Instantiate: network id already in use", ...).
    std::map<std::string, std::int64_t> dropsByKind() const { return drops_.counts(); }
    // The lobbies with a room a random join can fill (none while draining).
    std::vector<LobbyKey> openLobbies() const;
    // The codes of the private rooms still waiting for their second player.
    std::vector<std::string> waitingPrivateCodes() const { return privateRooms_.waitingCodes(); }
    // The digests of the seats kept here, and of the seated players who asked for one.
    std::vector<std::uint64_t> heldSeatDigests() const;
    // No new matches from now on: the players not in one are let go (as at a
    // shutdown, so that they search again elsewhere), and so is whoever searches
    // later with nowhere else to go. The running matches play on to their end,
    // rejoins included.
    void drain();
    bool draining() const { return draining_; }

private:
    void handle(PeerId peer, PeerSession& s, const proto::Hello& m);
    void handle(PeerId peer, PeerSession& s, const proto::JoinRandomRoom& m);
    void handle(PeerId peer, PeerSession& s, const proto::CreateRoom& m);
    void handle(PeerId peer, PeerSession& s, const proto::LeaveRoom& m);
    void handle(PeerId peer, PeerSession& s, const proto::SetNickname& m);
    void handle(PeerId peer, PeerSession& s, const proto::LoadScene& m);
    void handle(PeerId peer, PeerSession& s, const proto::Instantiate& m);
    void handle(PeerId peer, PeerSession& s, const proto::Remove& m);
    void handle(PeerId peer, PeerSession& s, const proto::CallRequest& m);
    void handle(PeerId peer, PeerSession& s, const proto::StreamUpdate& m);
    void handle(PeerId peer, PeerSession& s, const proto::StreamAck& m);
    void handle(PeerId peer, PeerSession& s, const proto::KeepSeat& m);
    void handle(PeerId peer, PeerSession& s, const proto::Rejoin& m);
    void handle(PeerId peer, PeerSession& s, const proto::FindKeptSeat& m);

    // The seat of a player whose connection dropped, kept for its return.
    void keepSeat(PeerSession& s);
    // The player is back on a new connection (asking for its seat, or rejoining)
    // before its old one was seen to drop: the old one is cut off and its seat
    // kept, for the new one to take.
    void releaseStaleConnection(PeerId peer, std::uint64_t digest);
    // The room as the player finds it on being seated: the room, then its live objects.
    void welcome(PeerId peer, const PeerSession& s, const Room& room);
    // Frees a kept seat: to the room, its player has left.
    void freeKeptSeat(const KeptSeats::Entry& kept);
    // Tells the others that these objects of `from` are the master's now.
    void passObjects(const Room& room, std::int32_t from, const std::vector<std::int32_t>& ids);
    void handle(PeerId peer, PeerSession& s, const proto::CreatePrivateRoom& m);
    void handle(PeerId peer, PeerSession& s, const proto::JoinPrivateRoom& m);
    // The room behind a guessed code, or null once the guesser has heard why not
    // or was sent where the code's room is (its session then gone).
    Room* privateRoomFor(PeerId peer, const PeerSession& s, std::string_view code);

    // Tells the sender its object was refused under the room's creation policy; nobody else hears of it.
    void refuseCreation(PeerId peer, const PeerSession& s, const proto::Instantiate& m, proto::CreationRefusal reason);
    // True when the search went to another shard (the core then forgets the peer)
    // or the player was sent to another server of the fleet.
    bool searchElsewhere(PeerId peer, const PeerSession& s, const auto& request);
    // The seat of the digest is kept here, or its player still sits here.
    bool holdsSeat(std::uint64_t digest) const;
    // True when another shard holds the seat and the peer and its request went there.
    bool seatElsewhere(PeerId peer, const PeerSession& s, std::uint64_t digest, const auto& request);
    // Cut off as at a shutdown: the server is draining.
    void letGo(PeerId peer);
    // Tells the player to take its search to that server of the fleet.
    void redirect(PeerId peer, const ServerAddress& to);
    bool admit(PeerId peer, PeerSession& s, std::size_t bytes, std::uint64_t nowMs);
    // The sender's room, or null after logging that the message needs one.
    Room* roomOf(PeerId peer, const PeerSession& s, std::string_view message);
    void seatInRoom(PeerId peer, PeerSession& s, Room& room);
    void leaveRoom(PeerSession& s);
    void cutOff(PeerId peer, proto::DisconnectCode code, std::string_view reason);
    // Counted per message and reason, logged at most once a second of each with the
    // count; `detail` (what the peer sent) shows only in the line.
    void drop(PeerId peer, const PeerSession& s, std::string_view message, std::string_view reason,
              std::string_view detail = {});
    void sendTo(PeerId peer, proto::Channel channel, const proto::Bytes& bytes);
    void sendToOthers(const Room& room, PeerId except, proto::Channel channel, const proto::Bytes& bytes);

    RoomCoreConfig config_;
    Outbox& outbox_;
    SearchElsewhere* elsewhere_;
    std::unordered_map<PeerId, PeerSession> sessions_;
    // Connections in the order they came, with the time each must have greeted by.
    std::deque<std::pair<std::uint64_t, PeerId>> greetingDeadlines_;
    RoomDirectory rooms_;
    std::size_t seatedPlayers_ = 0;
    CoreStats stats_;
    std::vector<proto::StreamEntry> streamScratch_;  // reused: a stream relay per packet
    std::uint64_t nowMs_ = 0;                         // the time of the message in hand
    link::CountedLog drops_{"dropped"};
    KeptSeats kept_;
    PrivateRooms privateRooms_;
    GuessGate guesses_;
    bool draining_ = false;
};

}  // namespace kf::server
