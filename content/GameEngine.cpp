#include "content/GameEngine.h"

#include "content/Content.h"
#include "platform/device/RecordingDevice.h"

namespace keepfall {

std::unique_ptr<kf::Engine> makeGameEngine(GameOptions options) {
    auto engine = std::make_unique<kf::Engine>();
    engine->random().reseed(options.seed);
    engine->screen().touchScreen = options.touchScreen;
    engine->provide<kf::KeyValueStore>(std::move(options.store));
    if (!options.device) options.device = std::make_shared<kf::RecordingDevice>();
    engine->provide<kf::DeviceService>(std::move(options.device));
    engine->provide<kf::GameSettings>(std::make_shared<kf::GameSettings>(std::move(options.settings)));
    registerContent(*engine);
    return engine;
}

}  // namespace keepfall
