/*
 * Runs a duel against a built-in player by swapping the person's network client for one on an
 * in-process hub and driving a second engine on that same hub. Starting a practice builds the
 * whole match; after that, every update of the person's engine moves the hub, the opponent's
 * connection, its player and its engine on by one step. Loading a scene that holds a MainMenu ends
 * the practice and puts the set-aside client back. Whether a practice is on is told by match_
 * alone.
 */
#include "duel/DuelPractice.h"

#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "duel/DuelPlayer.h"
#include "duel/HubTransport.h"
#include "duel/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/localserver/LoopbackHub.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

// Declaration order matters: members are destroyed in reverse, so the player goes before the
// engine and the input it refers to, and the engine goes before its input source.
struct DuelPractice::Match {
    std::shared_ptr<kf::net::LoopbackHub> hub = std::make_shared<kf::net::LoopbackHub>();
    std::unique_ptr<kf::net::NetworkClient> online;  // the person's own, set aside until the practice ends
    kf::ScriptedInput input;                         // the built-in player's hand on its engine
    std::unique_ptr<kf::Engine> opponent;
    std::unique_ptr<DuelPlayer> player;
    bool asked = false;  // the opponent has asked for the person's room
};

namespace {
kf::net::NetworkClient& clientOf(kf::Engine& engine) { return kf::NetworkSystem::of(engine)->client(); }
}  // namespace

DuelPractice::DuelPractice(kf::Engine& engine, DuelEngineMaker makeOpponent)
    : engine_(engine), makeOpponent_(std::move(makeOpponent)) {}

// Defined here, where Match is complete, because unique_ptr needs the full type to delete it.
DuelPractice::~DuelPractice() = default;

DuelPractice* DuelPractice::of(kf::Engine& engine) { return engine.service<DuelPractice>(); }

kf::Engine* DuelPractice::opponent() const { return match_ ? match_->opponent.get() : nullptr; }

bool DuelPractice::begin(DuelLevel level) {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine_);
    if (match_ || !net || !makeOpponent_) {
        spdlog::error("duel practice: {}", match_ ? "one is on already" : "this game cannot make an opponent");
        return false;
    }
    auto match = std::make_unique<Match>();
    // Nothing is left waiting on the service while it is set aside.
    kf::net::NetworkClient& online = net->client();
    if (online.isConnected()) online.disconnect();
    auto own = std::make_unique<kf::net::NetworkClient>(std::make_unique<HubTransport>(match->hub));
    own->setNickname(online.nickname());
    own->setSceneSync(online.sceneSync());
    match->online = net->swapClient(std::move(own));

    // One draw from the person's engine is handed to both the opponent's engine and its player.
    const std::uint64_t seed = engine_.random().next();
    match->opponent = makeOpponent_(std::make_unique<kf::net::NetworkClient>(std::make_unique<HubTransport>(match->hub)), seed);
    match->opponent->setInputSource(&match->input);
    match->player = std::make_unique<DuelPlayer>(*match->opponent, match->input, seed, level);
    kf::net::NetworkClient& opponent = clientOf(*match->opponent);
    opponent.setNickname(std::string("Bot (") + duelLevelTitle(level) + ")");
    opponent.setSceneSync(true);
    match_ = std::move(match);
    spdlog::info("duel practice: against the built-in player, {}", duelLevelName(level));
    return true;
}

void DuelPractice::bringOpponent() {
    if (match_->asked || !clientOf(engine_).isMasterClient()) return;
    kf::NetworkSystem& net = *kf::NetworkSystem::of(*match_->opponent);
    // At most one step a frame: a disconnected client connects, and a later frame that finds it on
    // the master asks for a room. States in between just wait. A join that returns false leaves
    // asked false, so the next frame tries again.
    switch (net.client().state()) {
        case kf::net::ConnectionState::Disconnected: net.connect(); break;
        case kf::net::ConnectionState::ConnectedToMaster: match_->asked = net.client().joinRandomRoom(); break;
        default: break;
    }
}

void DuelPractice::beforeUpdate(kf::Engine& engine) {
    if (!match_) return;
    const double seconds = engine.clock().unscaledDeltaTime();
    // The hub moves first, and think() comes before the opponent's frame so that the input it
    // queues is there when that frame runs.
    match_->hub->advance(seconds);
    bringOpponent();
    match_->player->think();
    match_->opponent->frame(seconds);
}

void DuelPractice::sceneLoaded(kf::Engine& engine) {
    if (match_ && engine.scene().findObjectOfType<MainMenu>()) end();
}

void DuelPractice::end() {
    kf::NetworkSystem& net = *kf::NetworkSystem::of(engine_);
    // Out of the practice's room at once: its networked objects (the castles
    // a surrender leaves behind) go before the menu starts.
    net.client().disconnect();
    net.client().poll(0.0);
    // The person's client is back in place before the practice's client and the match are
    // destroyed, so the network system isn't left with a client that is gone.
    std::unique_ptr<kf::net::NetworkClient> practiceClient = net.swapClient(std::move(match_->online));
    practiceClient.reset();
    match_.reset();
    spdlog::info("duel practice: over");
}

}  // namespace keepfall::duel
