#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/net/NetworkListener.h"

namespace keepfall::duel {

class MainMenu;

// "Rejoin battle" in "Start Menu": a game that was in a battle when its connection
// dropped (or its process was killed) asks the room service, as it comes to the
// menu, whether its seat is kept still; if it is, the button is offered, and
// pressing it takes the player back into the battle under way. The store says
// whether there is a battle to ask about.
class RejoinOffer : public kf::ComponentOf<RejoinOffer>, public kf::net::NetworkListener {
public:
    static constexpr const char* kRejoinButton = "Rejoin battle button";
    static constexpr const char* kRejoining = "Rejoining the battle...";
    static constexpr const char* kSeatGone = "The battle is over: your seat was not kept.";
    // Set while this install's seat in a battle may be kept for it.
    static constexpr const char* kPendingKey = "duelRejoinPending";

    kf::ObjectRef rejoinButton;
    kf::Ref<MainMenu> menu;

    RejoinOffer() = default;
    // A copy listens to nothing until it starts.
    RejoinOffer(const RejoinOffer& other);
    RejoinOffer& operator=(const RejoinOffer&) = delete;

    void Rejoin();
    // The room service has not yet said whether a seat is kept.
    bool asking() const { return state_ == State::Asking; }
    bool offered() const { return state_ == State::Offered; }
    bool rejoining() const { return state_ == State::Rejoining; }

    void start() override;
    void onDestroy() override;

    void onConnectedToMaster() override;
    void onDisconnected(kf::net::DisconnectCause cause) override;
    void onKeptSeatFound(double secondsLeft) override;
    void onRejoinFailed() override;

private:
    enum class State { Idle, Asking, Offered, Rejoining };

    void ask();
    // Nothing to rejoin: the menu as it always is.
    void withdraw(const std::string& status);
    void showButton(bool shown);
    void showMenu(bool shown);

    State state_ = State::Idle;
    bool listening_ = false;
};

}  // namespace keepfall::duel
