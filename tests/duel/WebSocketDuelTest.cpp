// A player in a browser (over WebSocket) and one in the desktop game (over ENet)
// find each other through one room server and play a whole duel to one result:
// two built-in players, each its own engine, and the real room server with its
// WebSocket door, all in this process on loopback.
#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/DuelBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/WebSocketTransport.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/store/MemoryStore.h"
#include "server/core/host/RoomServer.h"
#include "server/ws/WebSocketHost.h"
#include "tests/duel/support/SameDuelSeen.h"
#include "tests/duel/support/TrueResultLines.h"

namespace keepfall::duel::test {
namespace {

constexpr double kStep = 1.0 / 50.0;
// The room server counts messages in real seconds; at eight times the clock a duel's
// players stay well within its rates (as the bot processes do).
constexpr double kSpeed = 8.0;
constexpr int kFrameLimit = 20 * 60 * 50;  // twenty minutes of game: a duel takes a few

struct Player {
    Player(std::unique_ptr<kf::net::Transport> transport, std::uint16_t port, const char* name, std::uint64_t seed) {
        GameOptions options;
        options.store = std::make_shared<kf::MemoryStore>();
        options.seed = seed;
        options.settings.roomServerPort = port;
        options.networkClient = std::make_unique<kf::net::NetworkClient>(std::move(transport));
        engine = makeGameEngine(std::move(options));
        engine->setInputSource(&input);
        bot = std::make_unique<DuelBot>(*engine, input, DuelBotOptions{name, seed, 1});
        engine->loadSceneNow(kDuelMenuScene);
    }

    // One frame; its match line, once it has one.
    void frame() {
        bot->think();
        engine->frame(kStep);
        for (auto& line : bot->takeReports()) report = std::move(line);
    }
    bool waiting() const {
        return engine->activeSceneName() == kDuelLobbyScene && !kf::NetworkSystem::of(*engine)->isLoading();
    }

    kf::ScriptedInput input;
    std::unique_ptr<kf::Engine> engine;
    std::unique_ptr<DuelBot> bot;
    nlohmann::json report;
};

TEST(WebSocketDuel, ABrowsersPlayerAndADesktopPlayerMeetAndPlayToOneResult) {
    kf::server::ServerConfig config;
    config.port = 0;
    kf::server::RoomServer server(config);
    auto door = std::make_unique<kf::server::WebSocketHost>(server, config, 0);
    const kf::server::WebSocketHost& webSockets = *door;
    server.attach(std::move(door));
    ASSERT_TRUE(server.start());

    // The desktop's player searches first, makes the room and is master.
    Player desktop(std::make_unique<kf::net::EnetTransport>(), server.port(), "Desk", 5);
    Player browser(std::make_unique<kf::net::WebSocketTransport>(), webSockets.port(), "Page", 7924);
    bool browserSearches = false;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= kFrameLimit && !(desktop.bot->done() && browser.bot->done()); ++frame) {
        server.poll(0);
        desktop.frame();
        browserSearches = browserSearches || desktop.waiting();
        if (browserSearches) browser.frame();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(frame * kStep / kSpeed));
    }
    ASSERT_TRUE(desktop.bot->done() && browser.bot->done()) << desktop.report << browser.report;
    EXPECT_FALSE(desktop.bot->failed());
    EXPECT_FALSE(browser.bot->failed());
    EXPECT_EQ(desktop.report["role"], "master");
    EXPECT_EQ(browser.report["role"], "client");
    ASSERT_TRUE(desktop.report["result"] == "victory" || desktop.report["result"] == "defeat") << desktop.report;
    expectSameDuelSeen(desktop.report, browser.report);
    expectTrueResultLines(desktop.report, browser.report);
    EXPECT_GT(browser.report["unitsDeployed"].get<int>(), 0);
    EXPECT_EQ(server.core().stats().messagesDropped, 0u);
}

}  // namespace
}  // namespace keepfall::duel::test
