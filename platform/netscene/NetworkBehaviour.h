#pragma once
#include "platform/net/RemoteCall.h"
#include "platform/net/RemoteOperations.h"
#include "platform/net/StreamReader.h"
#include "platform/net/StreamWriter.h"

namespace kf {

// What a component on a networked object offers the room service: the remote
// calls it answers, by exact name, and its part of the object's state stream.
// A component derives from ComponentOf<T> and from this; the object's
// NetworkView finds it among the object's own components, in their order.
class NetworkBehaviour {
public:
    virtual ~NetworkBehaviour() = default;
    // Called once per object, the first time the object is reached by a call.
    // Operations capture `this`: the table belongs to this object alone.
    virtual void addRemoteOperations(net::RemoteOperations& /*ops*/) {}
    // The owner writes its values in order; false when it streams nothing.
    virtual bool writeStream(net::StreamWriter& /*writer*/) { return false; }
    // The others read them back in the same order.
    virtual void readStream(net::StreamReader& /*reader*/, const net::CallInfo& /*info*/) {}
};

}  // namespace kf
