#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "link/CountedLog.h"
#include "platform/core/EngineSystem.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/SceneBridge.h"

namespace kf {

class Engine;
class Object;
class NetworkView;

// One engine's room service: its own client, polled in the frame's network
// delivery (before the physics steps, with the frame's real time), and the
// engine's side of the client (SceneBridge): templates created by name,
// scene objects with fixed ids registered as their scene loads, calls and
// streams handed to the objects' NetworkViews. Two engines in one process
// each have their own; nothing here is shared between them.
class NetworkSystem final : public EngineSystem, public net::SceneBridge {
public:
    NetworkSystem(Engine& engine, std::unique_ptr<net::NetworkClient> client);
    ~NetworkSystem() override;

    // The engine's room service, or null when it has none.
    static NetworkSystem* of(Engine& engine);

    net::NetworkClient& client() { return *client_; }
    const net::NetworkClient& client() const { return *client_; }
    // Puts another client in this one's place (a room server in this process
    // for a while, and the old one back after); the scene's listeners and
    // scene objects go over with it. Returns the client it replaced.
    std::unique_ptr<net::NetworkClient> swapClient(std::unique_ptr<net::NetworkClient> client);

    // Connects to the room server the game's settings name (keepfall.toml's
    // room table), as this game's version; false (logged) as the client's connect.
    bool connect();
    // The same, as the given game version (the duel menu's own).
    bool connect(std::string_view gameVersion);

    // A copy of the named template on every player of the room, owned by this
    // player; this player's copy, or null (logged) when it cannot be made.
    Object* instantiate(std::string_view templateName, const glm::vec3& position, const glm::quat& rotation);
    // Removes a networked object on every player; only its owner may (false otherwise).
    bool destroy(const Object& object);
    // The object of that network id on this player, or null.
    Object* find(net::NetworkId id) const;
    NetworkView* viewOf(net::NetworkId id) const;

    // Which of the other players' objects this player makes its copy of: a
    // rule of the game's (the duel's master makes none but the other player's
    // one castle). A refused copy is never made and never runs; the client
    // keeps its id with a handle that resolves to nothing, so that its calls,
    // streams and removal find no object. Without a rule every copy is made.
    using CreationRule = std::function<bool(const std::string& templateName, const net::NetworkIdentity& identity)>;
    void setCreationRule(CreationRule rule) { creationRule_ = std::move(rule); }

    // EngineSystem.
    void beforeUpdate(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // SceneBridge.
    void loadScene(const std::string& name) override;
    bool isLoading() const override;
    net::ObjectHandle createFromTemplate(const std::string& templateName, const net::NetworkIdentity& identity,
                                         const glm::vec3& position, const glm::quat& rotation) override;
    void changeIdentity(net::ObjectHandle object, const net::NetworkIdentity& identity) override;
    void destroyObject(net::ObjectHandle object) override;
    net::CallResult deliverCall(net::ObjectHandle object, const std::string& operation,
                                std::span<const net::WireValue> args, const net::CallInfo& info) override;
    bool writeStream(net::ObjectHandle object, net::StreamWriter& writer) override;
    void readStream(net::ObjectHandle object, net::StreamReader& reader, const net::CallInfo& info) override;

private:
    static net::ObjectHandle handleOf(const Object& object);
    static net::ObjectHandle refusedCopy();
    Object* resolve(net::ObjectHandle handle) const;
    NetworkView* viewAt(net::ObjectHandle handle) const;

    Engine& engine_;
    std::unique_ptr<net::NetworkClient> client_;
    bool loading_ = false;
    std::uint64_t loadRequestedAt_ = 0;  // the engine's count of loaded scenes at the request
    std::vector<net::NetworkId> sceneObjects_;  // registered with the client for the scene in play
    link::CountedLog faults_{"ignored"};         // what other players' objects carried that made no sense
    CreationRule creationRule_;
};

}  // namespace kf
