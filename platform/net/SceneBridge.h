#pragma once
#include <span>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/net/NetTypes.h"
#include "platform/net/ObjectHandle.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/StreamReader.h"
#include "platform/net/StreamWriter.h"

namespace kf::net {

// What a networked object is, handed to the engine when it creates one.
struct NetworkIdentity {
    NetworkId networkId = kNoNetworkId;
    ActorNumber owner = 0;
    bool ownedLocally = false;
};

// The engine side of the multiplayer client: scenes and objects. The engine
// implements it in a thin adapter; the client calls it only from poll() and
// from its own operations, on the main loop.
//
// Scene objects with fixed network ids (a battle scene's match controller) are
// not created through here: the adapter registers them with the client
// (NetworkClient::registerSceneObject) while their scene loads, and unregisters
// them when it unloads.
class SceneBridge {
public:
    virtual ~SceneBridge() = default;

    // Starts replacing the current scene. isLoading() must be true from this call
    // until the new scene has started and registered its scene objects: the
    // client holds incoming messages for that long.
    virtual void loadScene(const std::string& name) = 0;
    virtual bool isLoading() const = 0;

    // A copy of the named template at the pose, carrying the identity; an empty
    // handle when there is no template of that name.
    virtual ObjectHandle createFromTemplate(const std::string& templateName, const NetworkIdentity& identity,
                                            const glm::vec3& position, const glm::quat& rotation) = 0;
    // The object's owner changed (the room's authority took it over, or gave it
    // back): its identity from now on. A bridge that keeps no identities ignores it.
    virtual void changeIdentity(ObjectHandle /*object*/, const NetworkIdentity& /*identity*/) {}
    // May be called from inside a delivered call; the engine defers it as it likes.
    virtual void destroyObject(ObjectHandle object) = 0;

    // Runs the operation of exactly that name on the object's receiving component.
    virtual CallResult deliverCall(ObjectHandle object, const std::string& operation,
                                   std::span<const WireValue> args, const CallInfo& info) = 0;

    // Writes the object's stream values; false when the object has no stream.
    virtual bool writeStream(ObjectHandle object, StreamWriter& writer) = 0;
    virtual void readStream(ObjectHandle object, StreamReader& reader, const CallInfo& info) = 0;
};

}  // namespace kf::net
