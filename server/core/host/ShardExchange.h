#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/host/ShardLetter.h"
#include "server/core/room/LobbyKey.h"

namespace kf::server {

// All the shards of one server share: a mailbox each and the lobbies in which each
// has an open room. Everything else a shard keeps to itself, on its own thread.
class ShardExchange {
public:
    explicit ShardExchange(std::size_t shards);

    std::size_t shards() const { return mailboxes_.size(); }
    void post(std::size_t to, ShardLetter letter);
    // Moves what was posted to the shard into letters, oldest first.
    void collect(std::size_t shard, std::vector<ShardLetter>& letters);

    void publishOpenLobbies(std::size_t shard, std::vector<LobbyKey> lobbies);
    // A shard other than except with an open room of the lobby, as it last published.
    std::optional<std::size_t> shardWithOpenRoom(const LobbyKey& lobby, std::size_t except) const;
    // In one step: another shard with an open room of the lobby, or else the lobby
    // marked open for this shard, which is about to open a room of it.
    std::optional<std::size_t> openOrFind(const LobbyKey& lobby, std::size_t shard);

    // What a shard holds for players who come back or come by code: the digests of
    // its kept (and keepable) seats and its private rooms' codes, each sorted.
    struct Holdings {
        std::vector<std::uint64_t> seats;
        std::vector<std::string> codes;
    };
    void publishHoldings(std::size_t shard, Holdings holdings);
    std::optional<std::size_t> shardHoldingSeat(std::uint64_t digest, std::size_t except) const;
    std::optional<std::size_t> shardHoldingCode(std::string_view code, std::size_t except) const;

private:
    // Under lobbiesMutex_.
    std::optional<std::size_t> openElsewhere(const LobbyKey& lobby, std::size_t except) const;

    struct Mailbox {
        std::mutex mutex;
        std::vector<ShardLetter> letters;
    };

    std::vector<std::unique_ptr<Mailbox>> mailboxes_;
    mutable std::mutex lobbiesMutex_;
    std::vector<std::vector<LobbyKey>> openLobbies_;
    mutable std::mutex holdingsMutex_;
    std::vector<Holdings> holdings_;
};

}  // namespace kf::server
