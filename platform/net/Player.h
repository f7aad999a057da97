/*
 * Describes one player by actor number, nickname and whether it is local.
 */
#pragma once
#include <string>

#include "platform/net/NetTypes.h"

namespace kf::net {

struct Player {
    ActorNumber actorNumber = 0;
    std::string nickname;
    bool isLocal = false;
};

}  // namespace kf::net
