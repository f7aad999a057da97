#pragma once
#include <cstdint>
#include <memory>

#include "duel/DuelEngineMaker.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceService.h"
#include "platform/net/NetworkClient.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

struct GameOptions {
    std::shared_ptr<kf::KeyValueStore> store;  // required
    std::shared_ptr<kf::DeviceService> device;  // empty: a device that records what it is asked
    std::uint64_t seed = 1;
    kf::GameSettings settings;
    bool touchScreen = false;
    // The screen the interface is laid out for until a window reports its own
    // (a headless run lays out as a window of this size would).
    int width = 1280, height = 720;
    // The room service client; empty: the online one (ENet to the room server of
    // `settings`, or one started inside the game). Tests pass loopback clients.
    std::unique_ptr<kf::net::NetworkClient> networkClient;
    int threads = kf::WorkerPool::defaultThreads();  // the engine's worker threads; the same battle on any count
    // Nothing hears or points (the app's headless runs): no sound is made and
    // a pointer without input is not hit-tested again; the game plays the same.
    bool headless = false;
    // Makes the built-in player's engine of a practice duel; empty: the game's own, silent.
    duel::DuelEngineMaker practiceOpponent;
};

// An engine with every service and system the game uses and all of its
// scenes registered, but no scene loaded yet. The game, its tests and its
// benchmarks all start from here, so they run the same engine.
std::unique_ptr<kf::Engine> makeGameEngine(GameOptions options);

// The built-in player's engine of a practice duel: as a duel player's, but silent.
std::unique_ptr<kf::Engine> makePracticeOpponentEngine(std::unique_ptr<kf::net::NetworkClient> client, std::uint64_t seed);

// One player of a duel played in this process (local duels, their tests and
// benchmarks): the game's engine around the room client it is given, with a
// store of its own in memory.
std::unique_ptr<kf::Engine> makeDuelPlayerEngine(std::unique_ptr<kf::net::NetworkClient> client, std::uint64_t seed);

}  // namespace keepfall
