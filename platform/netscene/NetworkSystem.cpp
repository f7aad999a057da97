/*
 * Ties a room client to the engine's scene. Game code asks for objects by network id, and the
 * client reaches them through the SceneBridge methods with handles; both are resolved afresh on
 * each use, so no object pointer is kept between calls. beforeUpdate() drives the client once a
 * frame, and loadScene() raises a loading flag that it lowers when the new scene is in.
 * sceneLoaded() and sceneUnloaded() keep sceneObjects_ in step with what is registered at the
 * client, which swapClient() relies on to move the registrations.
 */
#include "platform/netscene/NetworkSystem.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/net/NetLog.h"
#include "platform/netscene/NetworkView.h"

namespace kf {

namespace {

// The protocol promises finite numbers only: a rotation that cannot be made
// a unit one (all zeros, or so large its length overflows) stands for none.
std::optional<glm::quat> unitRotation(const glm::quat& rotation) {
    // Components of 1e20 square to more than a float holds, so the length is infinite, the result
    // all zeros and the check fails. NaN fails it too, since its comparisons are false.
    const glm::quat unit = glm::normalize(rotation);
    if (std::abs(glm::length(unit) - 1.0f) < 1e-3f) return unit;
    return std::nullopt;
}

}  // namespace

NetworkSystem::NetworkSystem(Engine& engine, std::unique_ptr<net::NetworkClient> client)
    : engine_(engine), client_(std::move(client)) {
    // The client holds a plain pointer to this system, which is why swapClient() clears it on the
    // client it gives back.
    client_->setSceneBridge(this);
}

NetworkSystem::~NetworkSystem() = default;

NetworkSystem* NetworkSystem::of(Engine& engine) { return engine.service<NetworkSystem>(); }

// sceneObjects_ itself stays unchanged, since the same ids are then registered at the new client.
// After the swap the parameter holds the old client, and that is what is returned.
std::unique_ptr<net::NetworkClient> NetworkSystem::swapClient(std::unique_ptr<net::NetworkClient> client) {
    for (const net::NetworkId id : sceneObjects_) {
        // The handle has to be read before the id is unregistered from the old client.
        if (const net::NetworkObject* object = client_->findObject(id)) client->registerSceneObject(id, object->handle);
        client_->unregisterSceneObject(id);
    }
    client_->moveListenersTo(*client);
    client_->setSceneBridge(nullptr);
    client->setSceneBridge(this);
    std::swap(client_, client);
    return client;
}

bool NetworkSystem::connect() {
    const GameSettings* found = engine_.service<GameSettings>();
    // The version may come from a temporary GameSettings, which lives until the inner connect()
    // has returned.
    return connect(found ? found->gameVersion : GameSettings{}.gameVersion);
}

bool NetworkSystem::connect(std::string_view gameVersion) {
    const GameSettings* found = engine_.service<GameSettings>();
    const GameSettings settings = found ? *found : GameSettings{};
    // Host, port, application and region come from the settings, or their defaults without a
    // settings service; only the version is the caller's.
    return client_->connect({settings.roomServerHost, settings.roomServerPort, settings.applicationId, settings.region},
                            gameVersion);
}

// --- Networked objects

Object* NetworkSystem::instantiate(std::string_view templateName, const glm::vec3& position,
                                   const glm::quat& rotation) {
    const net::NetworkId id = client_->instantiate(templateName, position, rotation);
    // Null also when the client gave an id but its handle resolves to no object.
    return id == net::kNoNetworkId ? nullptr : find(id);
}

bool NetworkSystem::destroy(const Object& object) {
    const NetworkView* view = object.get<NetworkView>();
    if (!view || view->networkId() == net::kNoNetworkId) {
        net::netLog().warn("destroy: '{}' is not a networked object", object.name());
        return false;
    }
    // Ownership is not checked here; the client's answer is passed on.
    return client_->destroy(view->networkId());
}

Object* NetworkSystem::find(net::NetworkId id) const {
    const net::NetworkObject* object = client_->findObject(id);
    // The client may still know an id whose object is gone from the scene, so a known id can give
    // null too.
    return object ? resolve(object->handle) : nullptr;
}

NetworkView* NetworkSystem::viewOf(net::NetworkId id) const {
    const net::NetworkObject* object = client_->findObject(id);
    return object ? viewAt(object->handle) : nullptr;
}

// --- Frame

void NetworkSystem::beforeUpdate(Engine& engine) {
    // The requested scene was built at the end of a frame and has started at
    // the beginning of this one: what the client held may reach it now.
    if (loading_ && engine.scenesLoaded() > loadRequestedAt_) loading_ = false;
    // If the count of loaded scenes was 3 at the request, the flag falls once it is 4. It falls
    // before this poll, so the client already sees isLoading() as false in the same frame.
    client_->poll(engine.clock().unscaledDeltaTime());
}

void NetworkSystem::sceneUnloaded(Engine&) {
    // The ids name objects of the scene that is going; the next sceneLoaded() fills the list again
    // from empty.
    for (const net::NetworkId id : sceneObjects_) client_->unregisterSceneObject(id);
    sceneObjects_.clear();
}

// Hidden ones too: a scene object is the same on every player whether shown or not.
void NetworkSystem::sceneLoaded(Engine& engine) {
    for (NetworkView* view : engine.scene().findObjectsOfType<NetworkView>(true)) {
        if (view->sceneId == net::kNoNetworkId) continue;
        // Owner 0 and not owned locally, so isMine() is false for a scene object on every player.
        view->setIdentity({view->sceneId, 0, false});
        // An id the client turns down is not listed, so unloading does not unregister it on this
        // object's behalf.
        if (client_->registerSceneObject(view->sceneId, handleOf(view->object()))) sceneObjects_.push_back(view->sceneId);
    }
}

// --- SceneBridge

void NetworkSystem::loadScene(const std::string& name) {
    // An unknown scene is logged by the engine and never loads: nothing to hold messages for.
    if (engine_.scenes().indexOf(name) >= 0) {
        // Flag and count are set before the engine gets the request, so the count cannot already
        // include the requested scene.
        loading_ = true;
        loadRequestedAt_ = engine_.scenesLoaded();
    }
    engine_.loadScene(name);
}

bool NetworkSystem::isLoading() const { return loading_; }

// An unknown template gives an empty handle, a copy turned down by the rule gives refusedCopy(),
// and otherwise the new copy's handle is returned. The rule is not asked about this player's own
// objects.
net::ObjectHandle NetworkSystem::createFromTemplate(const std::string& templateName,
                                                    const net::NetworkIdentity& identity, const glm::vec3& position,
                                                    const glm::quat& rotation) {
    const Prefab* prefab = engine_.templates().find(templateName);
    if (!prefab) return {};
    if (!identity.ownedLocally && creationRule_ && !creationRule_(templateName, identity)) return refusedCopy();
    const std::optional<glm::quat> turn = unitRotation(rotation);
    if (!turn) {
        faults_.warn(net::netLog(), "creation: rotation", engine_.clock().time(),
                     "rotation ({}, {}, {}, {}) has no direction; the copy is not turned", rotation.x, rotation.y,
                     rotation.z, rotation.w);
    }
    // glm's constructor takes w first, so this is the identity rotation.
    const glm::quat none{1.0f, 0.0f, 0.0f, 0.0f};
    Object& copy = engine_.scene().instantiate(*prefab, position, turn.value_or(none), [&](Object& object) {
        NetworkView* view = object.get<NetworkView>();
        // Calls, streams and identity changes find the object through its NetworkView, so a
        // template without one gets it here.
        if (!view) view = &object.add<NetworkView>();
        view->sceneId = net::kNoNetworkId;  // a created copy is no scene object, whatever its template says
        view->setIdentity(identity);
    });
    return handleOf(copy);
}

void NetworkSystem::changeIdentity(net::ObjectHandle object, const net::NetworkIdentity& identity) {
    if (NetworkView* view = viewAt(object)) view->setIdentity(identity);
}

void NetworkSystem::destroyObject(net::ObjectHandle object) {
    // When the copy's NetworkView::onDestroy() runs, it turns to the client only if this player
    // owns the object and the client still holds its id.
    if (Object* found = resolve(object)) engine_.scene().destroy(*found);
}

net::CallResult NetworkSystem::deliverCall(net::ObjectHandle object, const std::string& operation,
                                           std::span<const net::WireValue> args, const net::CallInfo& info) {
    NetworkView* view = viewAt(object);
    // A destroyed object, a refused copy and an object without a NetworkView all give the same
    // answer.
    return view ? view->deliver(operation, args, info) : net::CallResult::NoSuchObject;
}

bool NetworkSystem::writeStream(net::ObjectHandle object, net::StreamWriter& writer) {
    NetworkView* view = viewAt(object);
    return view && view->writeStream(writer);
}

void NetworkSystem::readStream(net::ObjectHandle object, net::StreamReader& reader, const net::CallInfo& info) {
    // For an object that is gone the values are left unread in the reader.
    if (NetworkView* view = viewAt(object)) view->readStream(reader, info);
}

// --- Handles: an object's slot and generation, so that a destroyed object resolves to nothing.

// Generation 0 is no object's: the handle of a copy the creation rule refused.
net::ObjectHandle NetworkSystem::refusedCopy() { return {std::uint64_t(0xffffffffu)}; }

net::ObjectHandle NetworkSystem::handleOf(const Object& object) {
    // Generation 2 and slot 5 give 0x0000000200000005. The generation is widened first, because
    // shifting a 32-bit value by 32 is undefined.
    return {std::uint64_t(object.generation()) << 32 | object.slot()};
}

Object* NetworkSystem::resolve(net::ObjectHandle handle) const {
    // The narrowing cast keeps the low half, the slot; the shift brings down the generation. This
    // must mirror handleOf().
    return engine_.scene().resolve(std::uint32_t(handle.value), std::uint32_t(handle.value >> 32));
}

NetworkView* NetworkSystem::viewAt(net::ObjectHandle handle) const {
    Object* object = resolve(handle);
    return object ? object->get<NetworkView>() : nullptr;
}

}  // namespace kf
