/*
 * Sums up the shards of a running server as one fleet record, cut to the limits that
 * decodeFleetRecord sets for lobbies, codes and counts.
 */
#include "server/fleet/ServerRecord.h"

#include <algorithm>

namespace kf::server {

FleetRecord serverRecord(const ShardedServer& server, std::size_t maxRoomsPerShard) {
    const ServerStatus status = server.status();
    FleetRecord record;
    // Capped before the cast, since a peer refuses a record with a count over the limit.
    record.players = static_cast<std::uint32_t>(std::min<std::size_t>(status.players, kMaxFleetCount));
    record.rooms = static_cast<std::uint32_t>(std::min<std::size_t>(status.rooms, kMaxFleetCount));
    record.maxRooms = static_cast<std::uint32_t>(std::min(maxRoomsPerShard * server.shardCount(), std::size_t{kMaxFleetCount}));
    record.draining = status.draining;
    for (const ShardDetail& shard : server.shardDetails()) {
        record.openLobbies.insert(record.openLobbies.end(), shard.openLobbies.begin(), shard.openLobbies.end());
        for (const std::string& code : shard.privateCodes) {
            if (record.privateCodes.size() < kMaxFleetCodes) record.privateCodes.push_back(code);
        }
    }
    // Several shards may offer the same lobby, and unique drops only neighbours, hence the sort.
    // Cutting to the limit comes after, so duplicates take no places.
    std::sort(record.openLobbies.begin(), record.openLobbies.end());
    record.openLobbies.erase(std::unique(record.openLobbies.begin(), record.openLobbies.end()), record.openLobbies.end());
    if (record.openLobbies.size() > kMaxFleetLobbies) record.openLobbies.resize(kMaxFleetLobbies);
    // A draining server still reports its load but offers no room to send players to.
    if (record.draining) {
        record.openLobbies.clear();
        record.privateCodes.clear();
    }
    return record;
}

}  // namespace kf::server
