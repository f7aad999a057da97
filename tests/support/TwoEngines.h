#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/GameEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/localserver/LoopbackHub.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/store/MemoryStore.h"

namespace keepfall::test {

// One of the two players: the game's engine with a store in memory, scripted
// input and a loopback client of the shared room server.
struct EngineSide {
    EngineSide(kf::net::LoopbackHub& hub, std::uint64_t seed, const std::function<void(GameOptions&)>& configure) {
        GameOptions options;
        options.store = store;
        options.seed = seed;
        options.networkClient = std::make_unique<kf::net::NetworkClient>(hub.makeTransport());
        if (configure) configure(options);
        engine = makeGameEngine(std::move(options));
        engine->setInputSource(&input);
    }
    EngineSide(const EngineSide&) = delete;
    EngineSide& operator=(const EngineSide&) = delete;

    kf::NetworkSystem& network() const { return *kf::NetworkSystem::of(*engine); }
    kf::net::NetworkClient& client() const { return network().client(); }
    kf::Scene& scene() const { return engine->scene(); }
    // The scene of that name is in play and has started.
    bool started(const std::string& sceneName) const {
        return engine->activeSceneName() == sceneName && !network().isLoading();
    }

    std::shared_ptr<kf::MemoryStore> store = std::make_shared<kf::MemoryStore>();
    kf::ScriptedInput input;
    std::unique_ptr<kf::Engine> engine;
};

// Two game engines in one process on one in-process room server, stepped
// frame by frame together at a fixed step, each with its own seed, store,
// input and client. `master` creates the room and `client` joins it.
class TwoEngines {
    // First, so that it outlives the clients' transports.
    kf::net::LoopbackHub hub_;

public:
    static constexpr double kStep = 1.0 / 50.0;
    static constexpr int kFrameLimit = 500;  // 10 s of frames for anything the room service does

    // `configure` adjusts each side's options (settings, touch screen) before its engine is made.
    explicit TwoEngines(std::uint64_t seed = 1, const std::function<void(GameOptions&)>& configure = {})
        : master(hub_, seed, configure), client(hub_, seed + 1, configure) {}

    EngineSide master;
    EngineSide client;

    // The room server, for a third player of one's own.
    kf::net::LoopbackHub& hub() { return hub_; }

    // One frame of each engine, master first, the room server's clock with them.
    void frame() {
        hub_.advance(kStep);
        master.engine->frame(kStep);
        client.engine->frame(kStep);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Frames until `done` holds, at most `frameLimit`; whether it holds.
    bool stepUntil(const std::function<bool()>& done, int frameLimit = kFrameLimit) {
        for (int i = 0; i < frameLimit && !done(); ++i) frame();
        return done();
    }

    // Both connect to the room server of their settings, as the game does.
    bool connect() {
        if (!master.network().connect() || !client.network().connect()) return false;
        return stepUntil([&] {
            return master.client().state() == kf::net::ConnectionState::ConnectedToMaster &&
                   client.client().state() == kf::net::ConnectionState::ConnectedToMaster;
        });
    }
    // Connected, then in one room: the master creates it, the client joins, each sees the other.
    bool meet() {
        if (!connect() || !master.client().createRoom()) return false;
        if (!stepUntil([&] { return master.client().inRoom(); }) || !client.client().joinRandomRoom()) return false;
        return stepUntil([&] { return master.client().players().size() == 2 && client.client().players().size() == 2; });
    }
    // The master loads the scene with scene sync on both; until it has started on both.
    bool loadScene(const std::string& sceneName) {
        master.client().setSceneSync(true);
        client.client().setSceneSync(true);
        master.client().loadScene(sceneName);
        return stepUntil([&] { return master.started(sceneName) && client.started(sceneName); });
    }
};

}  // namespace keepfall::test
