#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "duel/DuelEngineMaker.h"
#include "duel/DuelPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/net/FaultyTransport.h"
#include "platform/localserver/LoopbackHub.h"
#include "platform/net/NetworkClient.h"

namespace keepfall::duel {

struct LocalDuelOptions {
    std::uint64_t seed = 1;
    double step = 1.0 / 60.0;
    double seconds = 1200.0;  // battle time after which a duel still going is reported as running
    std::string lobbyScene;   // the waiting room the master opens
    DuelLevel masterLevel = DuelLevel::Normal;  // how well each built-in player plays
    DuelLevel clientLevel = DuelLevel::Normal;
    bool builtInPlayers = true;  // off: nobody plays, the sides only run (a bench fills the field itself)
    kf::net::NetworkFaults faults{};  // what the network between each player and the server does
    // Wraps each player's transport (first the master's), outside the faults: a bench watching what is sent.
    std::function<std::unique_ptr<kf::net::Transport>(std::unique_ptr<kf::net::Transport>)> wrapTransport{};
};

// A whole duel in one process: two game engines on an in-process room server,
// stepped frame by frame together, a built-in duel player on each side, from
// the waiting room through the battle to both result panels. Nothing but the
// seed decides it, so the same seed plays the same duel.
class LocalDuel {
public:
    struct Side {
        std::string name;
        bool master = false;  // as it was in the battle: leaving the room at the end makes nobody master
        kf::ScriptedInput input;
        std::unique_ptr<kf::Engine> engine;
        std::unique_ptr<DuelPlayer> player;
    };

    LocalDuel(const DuelEngineMaker& makeEngine, LocalDuelOptions options);

    Side& master() { return master_; }
    Side& client() { return client_; }

    // One frame of both players, master first, each player thinking before its frame.
    void frame();
    // Its parts: the room server's clock, then one player's frame (of the fixed step, or as long as given).
    void advanceServer(double seconds);
    void frameOf(Side& side, double seconds);
    double step() const { return options_.step; }
    // Both in one room and in the battle with their castles initialised; false
    // (logged) when that takes longer than a person would wait.
    bool meet();
    // Plays the battle to both results (or the time limit) and reports each side.
    nlohmann::json play();
    // What one side sees now: role, result, duration, kills of each side,
    // castle strengths, units deployed, message bytes sent and received.
    nlohmann::json report(const Side& side) const;

private:
    std::unique_ptr<kf::net::Transport> makeTransport(std::uint64_t seed);
    bool stepUntil(const std::function<bool()>& done, int frameLimit);
    bool ended(const Side& side) const;

    kf::net::LoopbackHub hub_;  // first: it outlives the clients' transports
    LocalDuelOptions options_;
    Side master_, client_;
};

}  // namespace keepfall::duel
