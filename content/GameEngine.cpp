#include "content/GameEngine.h"

#include "content/Content.h"
#include "duel/DuelPractice.h"
#include "frontend/ads/AdvertisingHookup.h"
#include "platform/audio/AudioSystem.h"
#include "frontend/ScreenFade.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/device/RecordingDevice.h"
#include "platform/nav/NavWorld.h"
#include "platform/localserver/OnlineClient.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreNotice.h"
#include "platform/store/StoreWriter.h"
#include "platform/ui/EventSystem.h"

namespace keepfall {

namespace {
GameOptions duelPlayerOptions(std::unique_ptr<kf::net::NetworkClient> client, std::uint64_t seed) {
    GameOptions options;
    options.store = std::make_shared<kf::MemoryStore>();
    options.seed = seed;
    options.networkClient = std::move(client);
    return options;
}
}  // namespace

std::unique_ptr<kf::Engine> makeGameEngine(GameOptions options) {
    auto engine = std::make_unique<kf::Engine>();
    engine->random().reseed(options.seed);
    if (options.threads != engine->workers().threads()) engine->setWorkerThreads(options.threads);
    engine->screen().touchScreen = options.touchScreen;
    engine->provide<kf::KeyValueStore>(std::move(options.store));
    if (!options.device) options.device = std::make_shared<kf::RecordingDevice>();
    engine->provide<kf::DeviceService>(std::move(options.device));
    engine->provide<kf::GameSettings>(std::make_shared<kf::GameSettings>(std::move(options.settings)));
    // Systems run their hooks in this order: network delivery first, so that
    // this frame's calls and streams are in before physics and its trigger
    // contacts, then the pointer events of the interface; the crowd after the updates.
    if (!options.networkClient) options.networkClient = kf::net::makeOnlineClient();
    engine->addSystem(std::make_shared<kf::NetworkSystem>(*engine, std::move(options.networkClient)));
    // A practice's opponent runs its frame just after this engine's network delivery.
    if (!options.practiceOpponent) options.practiceOpponent = makePracticeOpponentEngine;
    engine->addSystem(std::make_shared<duel::DuelPractice>(*engine, std::move(options.practiceOpponent)));
    engine->addSystem(std::make_shared<kf::PhysicsWorld>());
    engine->addSystem(std::make_shared<kf::ui::EventSystem>(*engine)).pointerStays = !options.headless;
    engine->addSystem(std::make_shared<kf::NavWorld>());
    kf::AudioSystem::install(*engine);
    engine->addSystem(std::make_shared<kf::StoreWriter>());
    engine->addSystem(std::make_shared<kf::StoreNotice>());
    engine->addSystem(std::make_shared<ScreenFade>());
    engine->service<kf::ClipLibrary>()->audible = !options.headless;
    // Plain values the renderer honours as far as it can and the settings panel writes.
    engine->provide<kf::QualitySettings>(std::make_shared<kf::QualitySettings>());
    engine->provide<kf::RenderSettings>(std::make_shared<kf::RenderSettings>());
    // No advertising service on the desktop: the calls do nothing.
    AdvertisingHookup::install(*engine);
    registerContent(*engine);
    return engine;
}

std::unique_ptr<kf::Engine> makePracticeOpponentEngine(std::unique_ptr<kf::net::NetworkClient> client,
                                                      std::uint64_t seed) {
    GameOptions options = duelPlayerOptions(std::move(client), seed);
    options.headless = true;  // nobody hears or points at it: the person's game makes the only sound
    return makeGameEngine(std::move(options));
}

std::unique_ptr<kf::Engine> makeDuelPlayerEngine(std::unique_ptr<kf::net::NetworkClient> client, std::uint64_t seed) {
    return makeGameEngine(duelPlayerOptions(std::move(client), seed));
}

}  // namespace keepfall
