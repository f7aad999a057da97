#pragma once
#include <string>

#include "platform/net/NetTypes.h"
#include "platform/net/ObjectHandle.h"
#include "platform/net/ReceivedStream.h"
#include "platform/net/SentStream.h"

namespace kf::net {

// One networked object as this player holds it.
struct NetworkObject {
    NetworkId networkId = kNoNetworkId;
    ActorNumber owner = 0;       // 0 for scene objects: they belong to the scene
    std::string templateName;    // empty for scene objects
    ObjectHandle handle;
    bool sceneObject = false;
    SentStream sentStream{};          // objects of this player
    ReceivedStream receivedStream{};  // objects of the others
};

}  // namespace kf::net
