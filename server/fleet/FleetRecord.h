#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/core/room/LobbyKey.h"
#include "server/core/room/OtherServers.h"

namespace kf::server {

// What one server of a fleet tells the others through the directory, on every
// heartbeat: where players reach it, how loaded it is, and what it can offer.
struct FleetRecord {
    ServerAddress address;
    std::uint32_t players = 0;
    std::uint32_t rooms = 0;
    std::uint32_t maxRooms = 0;
    bool draining = false;
    std::vector<LobbyKey> openLobbies;
    std::vector<std::string> privateCodes;

    bool operator==(const FleetRecord&) const = default;
};

// Limits a record read from the directory is held to, as a peer's message is.
inline constexpr std::size_t kMaxFleetRecordBytes = 256 * 1024;
inline constexpr std::size_t kMaxFleetLobbies = 256;
inline constexpr std::size_t kMaxFleetCodes = 8192;
inline constexpr std::uint32_t kMaxFleetCount = 1'000'000;

std::string encodeFleetRecord(const FleetRecord& record);
// The record, or why it was refused (size, form, types, ranges).
std::variant<FleetRecord, std::string> decodeFleetRecord(std::string_view text);

}  // namespace kf::server
