#pragma once
#include <memory>

#include "duel/DuelEngineMaker.h"
#include "duel/DuelLevel.h"
#include "platform/core/EngineSystem.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

// A duel against the built-in player with no service: for its length the
// person's engine talks to a room server of its own in this process, where a
// second engine (made by the game, so it knows every scene) joins the
// person's room and a DuelPlayer of the chosen level plays it. That engine
// runs a frame in each of the person's, so nothing but the person's frames
// decides it. Back in the duel menu, the person's own room client returns.
class DuelPractice final : public kf::EngineSystem {
public:
    DuelPractice(kf::Engine& engine, DuelEngineMaker makeOpponent);
    ~DuelPractice() override;

    static DuelPractice* of(kf::Engine& engine);

    // The in-process room client is the person's now and an opponent of this
    // level is ready to join the room the person makes; false (logged) when a
    // practice is on already or the engine has no room service.
    bool begin(DuelLevel level);
    bool active() const { return match_ != nullptr; }
    // The opponent's engine while a practice is on, else null.
    kf::Engine* opponent() const;

    void beforeUpdate(kf::Engine& engine) override;
    void sceneLoaded(kf::Engine& engine) override;

private:
    struct Match;
    // Once the person's room is open: the opponent connects and asks for it.
    void bringOpponent();
    void end();

    kf::Engine& engine_;
    DuelEngineMaker makeOpponent_;
    std::unique_ptr<Match> match_;
};

}  // namespace keepfall::duel
