#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"

namespace keepfall::duel {

// Makes one player's game engine around the room client it is given (the
// game's own, made above the duel layer, which knows every scene).
using DuelEngineMaker =
    std::function<std::unique_ptr<kf::Engine>(std::unique_ptr<kf::net::NetworkClient> client, std::uint64_t seed)>;

}  // namespace keepfall::duel
