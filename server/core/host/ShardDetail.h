#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/core/room/LobbyKey.h"

namespace kf::server {

// What a shard tells beyond its figures, a few times a second: what it refused
// and why, and what it can offer players from elsewhere.
struct ShardDetail {
    std::map<std::string, std::int64_t> dropsByKind;
    std::vector<LobbyKey> openLobbies;
    std::vector<std::string> privateCodes;  // private rooms waiting for their friend
};

}  // namespace kf::server
