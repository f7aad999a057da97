#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/Channel.h"
#include "protocol/DisconnectCode.h"
#include "server/core/host/ShardExchange.h"
#include "server/core/room/LobbyKey.h"
#include "server/core/room/SearchElsewhere.h"

namespace kf::server {

class RoomCore;

// One shard's side of the exchange. The kernel keeps each player's datagrams on one
// shard, so a player whose search finds its room on another shard keeps its
// connection here while its messages go to that shard's core and the core's
// answers come back; neither the player nor the cores can tell.
class ShardLink final : public SearchElsewhere {
public:
    ShardLink(ShardExchange& exchange, std::size_t shard) : exchange_(exchange), shard_(shard) {}

    bool moveSearch(PeerId peer, const PeerSession& session, std::span<const std::uint8_t> request) override;
    bool openOrMove(PeerId peer, const PeerSession& session, std::span<const std::uint8_t> request) override;
    bool moveToSeat(PeerId peer, const PeerSession& session, std::uint64_t digest,
                    std::span<const std::uint8_t> request) override;
    bool moveToCode(PeerId peer, const PeerSession& session, std::string_view code,
                    std::span<const std::uint8_t> request) override;

    // For a connection of this shard: true when its core is elsewhere and the message or its end went there.
    bool forwardReceive(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes);
    void forwardGone(PeerId peer);
    // For a peer of this shard's core: true when its connection is elsewhere and the message or cut went there.
    bool forwardSend(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes);
    bool forwardCut(PeerId peer, proto::DisconnectCode code);

    // Acts on what the other shards posted: into the core, or out to this shard's connections.
    void deliver(RoomCore& core, Outbox& connections, std::uint64_t nowMs);
    // While players are moved to or from this shard, letters come and go all the time.
    bool carriesPlayers() const { return !movedAway_.empty() || !movedHere_.empty(); }
    // Tells the other shards where this one has open rooms, when that changed, and
    // (every tenth of a second) which kept seats and private rooms it holds.
    void publish(const RoomCore& core, std::uint64_t nowMs);

private:
    // The peer's core moves to that shard: it greets the peer there as a new
    // connection and hands it the request.
    bool moveTo(std::optional<std::size_t> to, PeerId peer, const PeerSession& session,
                std::span<const std::uint8_t> request);
    void post(std::size_t to, ShardLetter::Kind kind, PeerId peer, proto::Channel channel = proto::Channel::Reliable,
              std::span<const std::uint8_t> bytes = {}, proto::DisconnectCode code = {});

    ShardExchange& exchange_;
    std::size_t shard_;
    std::unordered_map<PeerId, std::size_t> movedAway_;  // connections here, cores elsewhere
    std::unordered_map<PeerId, std::size_t> movedHere_;  // cores here, connections elsewhere
    std::vector<ShardLetter> letters_;                   // reused every turn
    std::vector<LobbyKey> published_;
    bool claimed_ = false;  // the exchange lists a lobby opened since the last publication
    std::uint64_t nextHoldingsMs_ = 0;
};

}  // namespace kf::server
