/*
 * Passes letters between shards and answers which other shard has an open lobby, a seat or a code.
 * Each mailbox has its own lock, while the lobbies share one and the holdings another. A shard
 * replaces its whole list when it publishes, and lookups binary-search those lists, so they must
 * stay sorted. An answer reflects what was last published and may be out of date once the lock is
 * released.
 */
#include "server/core/host/ShardExchange.h"

#include <algorithm>
#include <utility>

namespace kf::server {

ShardExchange::ShardExchange(std::size_t shards) : openLobbies_(shards), holdings_(shards) {
    // A mutex cannot be moved, so each mailbox sits behind a pointer.
    for (std::size_t i = 0; i < shards; ++i) mailboxes_.push_back(std::make_unique<Mailbox>());
}

void ShardExchange::post(std::size_t to, ShardLetter letter) {
    Mailbox& box = *mailboxes_.at(to);
    const std::lock_guard lock(box.mutex);
    box.letters.push_back(std::move(letter));
}

void ShardExchange::collect(std::size_t shard, std::vector<ShardLetter>& letters) {
    letters.clear();
    Mailbox& box = *mailboxes_.at(shard);
    const std::lock_guard lock(box.mutex);
    // The swap leaves the emptied vector in the mailbox and keeps the lock short, however many
    // letters wait.
    std::swap(letters, box.letters);
}

void ShardExchange::publishOpenLobbies(std::size_t shard, std::vector<LobbyKey> lobbies) {
    const std::lock_guard lock(lobbiesMutex_);
    // Stored as given, so the caller must pass the lobbies sorted; marks left by openOrFind are
    // replaced too.
    openLobbies_.at(shard) = std::move(lobbies);
}

std::optional<std::size_t> ShardExchange::openOrFind(const LobbyKey& lobby, std::size_t shard) {
    // One lock covers the search and the mark: of two shards opening the same lobby at once, the
    // second finds the first.
    const std::lock_guard lock(lobbiesMutex_);
    if (const auto other = openElsewhere(lobby, shard)) return other;
    auto& mine = openLobbies_.at(shard);
    const auto at = std::lower_bound(mine.begin(), mine.end(), lobby);
    // Inserting at the lower bound keeps the list sorted, and a lobby already marked is not added
    // twice.
    if (at == mine.end() || !(*at == lobby)) mine.insert(at, lobby);
    return std::nullopt;
}

std::optional<std::size_t> ShardExchange::shardWithOpenRoom(const LobbyKey& lobby, std::size_t except) const {
    const std::lock_guard lock(lobbiesMutex_);
    return openElsewhere(lobby, except);
}

std::optional<std::size_t> ShardExchange::openElsewhere(const LobbyKey& lobby, std::size_t except) const {
    for (std::size_t shard = 0; shard < openLobbies_.size(); ++shard) {
        if (shard == except) continue;
        const auto& open = openLobbies_[shard];
        if (std::binary_search(open.begin(), open.end(), lobby)) return shard;
    }
    return std::nullopt;
}

void ShardExchange::publishHoldings(std::size_t shard, Holdings holdings) {
    // Sorted before taking the lock, so other shards' lookups do not wait for it.
    std::sort(holdings.seats.begin(), holdings.seats.end());
    std::sort(holdings.codes.begin(), holdings.codes.end());
    const std::lock_guard lock(holdingsMutex_);
    holdings_.at(shard) = std::move(holdings);
}

std::optional<std::size_t> ShardExchange::shardHoldingSeat(std::uint64_t digest, std::size_t except) const {
    const std::lock_guard lock(holdingsMutex_);
    for (std::size_t shard = 0; shard < holdings_.size(); ++shard) {
        const auto& seats = holdings_[shard].seats;
        if (shard != except && std::binary_search(seats.begin(), seats.end(), digest)) return shard;
    }
    return std::nullopt;
}

std::optional<std::size_t> ShardExchange::shardHoldingCode(std::string_view code, std::size_t except) const {
    const std::lock_guard lock(holdingsMutex_);
    for (std::size_t shard = 0; shard < holdings_.size(); ++shard) {
        const auto& codes = holdings_[shard].codes;
        if (shard != except && std::binary_search(codes.begin(), codes.end(), code, std::less<>{})) return shard;
    }
    return std::nullopt;
}

}  // namespace kf::server
