#pragma once
#include <cstdint>

#include "protocol/CallTarget.h"
#include "protocol/WireValue.h"

namespace kf::net {

// A networked object's id: the same on every player of a room. 0 is no object.
using NetworkId = std::int32_t;
// A player's number in its room, handed out in joining order from 1. 0 is nobody.
using ActorNumber = std::int32_t;

using proto::CallTarget;
using proto::WireType;
using proto::WireValue;

inline constexpr NetworkId kNoNetworkId = 0;

}  // namespace kf::net
