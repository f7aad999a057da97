/*
 * Routes players between shards by posting letters over the exchange and keeping two maps of who
 * has moved. A move posts the player's greeting and request to the other shard and records it in
 * movedAway_; that shard's deliver records the sender in movedHere_, which is the way back for the
 * core's answers. Either side ends the pairing by dropping its entry and posting one last letter,
 * and letters that cross with that end are filtered by the maps. The maps have no lock, so a link
 * belongs to its shard's thread alone.
 */
#include "server/core/host/ShardLink.h"

#include "protocol/ClientMessageCodec.h"
#include "server/core/room/RoomCore.h"

namespace kf::server {

using Kind = ShardLetter::Kind;

namespace {
constexpr std::uint64_t kHoldingsIntervalMs = 100;
}  // namespace

bool ShardLink::moveSearch(PeerId peer, const PeerSession& session, std::span<const std::uint8_t> request) {
    return moveTo(exchange_.shardWithOpenRoom(session.lobby, shard_), peer, session, request);
}

// An empty answer means the room is to be opened here, so the result is false and the claim is
// remembered until the next publish. An earlier claim is never cleared here, only added to.
bool ShardLink::openOrMove(PeerId peer, const PeerSession& session, std::span<const std::uint8_t> request) {
    const auto to = exchange_.openOrFind(session.lobby, shard_);
    claimed_ = claimed_ || !to;
    return moveTo(to, peer, session, request);
}

bool ShardLink::moveToSeat(PeerId peer, const PeerSession& session, std::uint64_t digest,
                           std::span<const std::uint8_t> request) {
    return moveTo(exchange_.shardHoldingSeat(digest, shard_), peer, session, request);
}

bool ShardLink::moveToCode(PeerId peer, const PeerSession& session, std::string_view code,
                           std::span<const std::uint8_t> request) {
    return moveTo(exchange_.shardHoldingCode(code, shard_), peer, session, request);
}

// The order of the three posts matters: the receiving deliver drops messages for a peer it has not
// adopted, so Adopt must go first, and the hello must precede the request it introduces.
bool ShardLink::moveTo(std::optional<std::size_t> to, PeerId peer, const PeerSession& session,
                       std::span<const std::uint8_t> request) {
    // A player already moved asks where it is: its connection stays with one shard, its core with one more.
    if (movedHere_.contains(peer) || !to) return false;
    // The other core meets the player as a fresh connection would greet it.
    const proto::Bytes hello = proto::encode(proto::Hello{proto::kProtocolVersion, session.lobby.appId,
                                                          session.lobby.gameVersion, session.region, session.nickname});
    post(*to, Kind::Adopt, peer);
    post(*to, Kind::Deliver, peer, proto::Channel::Reliable, hello);
    post(*to, Kind::Deliver, peer, proto::Channel::Reliable, request);
    movedAway_.emplace(peer, *to);
    return true;
}

bool ShardLink::forwardReceive(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const auto it = movedAway_.find(peer);
    if (it == movedAway_.end()) return false;
    post(it->second, Kind::Deliver, peer, channel, bytes);
    return true;
}

// Once the entry is gone, a Cut still on its way from the core's shard finds nothing to erase and
// is ignored.
void ShardLink::forwardGone(PeerId peer) {
    const auto it = movedAway_.find(peer);
    if (it == movedAway_.end()) return;
    post(it->second, Kind::Gone, peer);
    movedAway_.erase(it);
}

bool ShardLink::forwardSend(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) {
    const auto it = movedHere_.find(peer);
    if (it == movedHere_.end()) return false;
    post(it->second, Kind::Send, peer, channel, bytes);
    return true;
}

// The entry goes at once, without waiting for the other shard. Messages from the peer still under
// way are then dropped in deliver, and a crossing Gone does not reach the core a second time.
bool ShardLink::forwardCut(PeerId peer, proto::DisconnectCode code) {
    const auto it = movedHere_.find(peer);
    if (it == movedHere_.end()) return false;
    post(it->second, Kind::Cut, peer, proto::Channel::Reliable, {}, code);
    movedHere_.erase(it);
    return true;
}

void ShardLink::deliver(RoomCore& core, Outbox& connections, std::uint64_t nowMs) {
    exchange_.collect(shard_, letters_);
    for (const ShardLetter& letter : letters_) {
        switch (letter.kind) {
        case Kind::Adopt:
            // The route back is stored before the core hears of the peer, so that an answer sent
            // from within connect already finds it in forwardSend.
            movedHere_.emplace(letter.peer, letter.from);
            core.connect(letter.peer, nowMs);
            break;
        case Kind::Deliver:
            // A message may trail its peer's end; the core hears only of peers it holds.
            if (movedHere_.contains(letter.peer)) core.receive(letter.peer, letter.channel, letter.bytes, nowMs);
            break;
        case Kind::Gone:
            if (movedHere_.erase(letter.peer) > 0) core.disconnect(letter.peer);
            break;
        case Kind::Send:
            connections.send(letter.peer, letter.channel, letter.bytes);
            break;
        case Kind::Cut:
            // Erasing first also settles who ends the player: a later forwardGone finds no entry
            // and posts nothing.
            if (movedAway_.erase(letter.peer) > 0) connections.disconnect(letter.peer, letter.code);
            break;
        }
    }
}

void ShardLink::publish(const RoomCore& core, std::uint64_t nowMs) {
    // Counted from the actual time, not from the missed deadline, so a late turn causes no burst:
    // published at 1000 ms, the holdings go out again at the first turn from 1100 ms on.
    if (nowMs >= nextHoldingsMs_) {
        exchange_.publishHoldings(shard_, {core.heldSeatDigests(), core.waitingPrivateCodes()});
        nextHoldingsMs_ = nowMs + kHoldingsIntervalMs;
    }
    std::vector<LobbyKey> open = core.openLobbies();  // sorted, as the exchange searches them
    // A claim forces a publication even when the list looks unchanged. A room opened and filled
    // between two calls leaves open equal to published_, yet the exchange still lists its lobby
    // until told otherwise.
    if (open == published_ && !claimed_) return;
    claimed_ = false;
    exchange_.publishOpenLobbies(shard_, open);
    published_ = std::move(open);
}

void ShardLink::post(std::size_t to, Kind kind, PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes,
                     proto::DisconnectCode code) {
    // The bytes are copied into the letter because the span need only live for this call, and
    // shard_ goes along as the address that Adopt stores for replies.
    exchange_.post(to, {kind, peer, shard_, channel, code, {bytes.begin(), bytes.end()}});
}

}  // namespace kf::server
