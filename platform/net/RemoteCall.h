#pragma once
#include "platform/net/NetTypes.h"

namespace kf::net {

// Who a delivered call or stream packet came from, and through which object.
struct CallInfo {
    ActorNumber sender = 0;
    NetworkId object = kNoNetworkId;
};

enum class CallResult {
    Delivered,
    NoSuchObject,
    UnknownOperation,
    WrongArguments,
};

const char* callResultName(CallResult result);

}  // namespace kf::net
