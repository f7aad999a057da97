#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/NetworkClient.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

// What the report of a match knows that the battle no longer shows: who the
// player was, its role while the battle ran (leaving the room at the end makes
// nobody master), the units it deployed and its message bytes.
struct MatchFacts {
    std::string player;
    bool master = false;
    int unitsDeployed = 0;
    kf::net::TransportTraffic traffic;
};

// One player's line on a match, as it stands: role, result ("victory",
// "defeat" or "running"), duration, kills of each side, castle strengths,
// units deployed, message bytes sent and received. At the result the figures
// are the result's, kept when the castles leave with the room.
nlohmann::json duelReport(kf::Engine& engine, const MatchFacts& facts);

}  // namespace keepfall::duel
