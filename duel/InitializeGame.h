#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/net/NetworkListener.h"
#include "platform/netscene/NetworkBehaviour.h"

namespace kf::ui {
class Text;
}

namespace keepfall::duel {

struct RejoinState;

// The match controller of the duel battle scene, the same scene object on
// both players: sets the send rates, has the master start the match for both
// ("StartGame"), shows the two names on the start banner, and takes the
// player back to the menu when the match breaks off.
class InitializeGame : public kf::ComponentOf<InitializeGame>,
                       public kf::NetworkBehaviour,
                       public kf::net::NetworkListener {
public:
    static constexpr int kMessageRate = 30;  // remote calls, per second
    static constexpr int kStreamRate = 3;    // state streams, per second
    static constexpr float kStartDelay = 0.7f;
    static constexpr float kBannerSeconds = 3.0f;

    std::string menuScene;
    kf::ObjectRef startUI;  // the start banner, with the trigger "start"
    std::vector<kf::Ref<kf::ui::Text>> localPlayerName;
    std::vector<kf::Ref<kf::ui::Text>> enemyPlayerName;  // paired by index with localPlayerName
    // "Opponent reconnecting… N s", shown while the opponent's seat is kept for its return.
    kf::Ref<kf::ui::Text> opponentAwayText;

    InitializeGame() = default;
    // A copy listens to nothing until it starts.
    InitializeGame(const InitializeGame& other);
    InitializeGame& operator=(const InitializeGame&) = delete;

    void StartGame();
    // The client back after a dropped connection, in a battle under way: started
    // without the banner, with what the master tells of the battle.
    void ResumeGame(const RejoinState& state);
    void LoadMenu();
    bool BattleEnded() const;
    // "StartGame" has arrived: castles that turn up later are initialised as they come.
    bool started() const { return started_; }

    void start() override;
    void update() override;
    void onDestroy() override;

    void addRemoteOperations(kf::net::RemoteOperations& ops) override;
    void onPlayerLeft(const kf::net::Player& player) override;
    // This player became the master in a battle under way: it carries the battle on (MasterHandover).
    void onMasterClientSwitched(const kf::net::Player& newMaster) override;
    void onLeftRoom() override;
    void onPlayerAway(const kf::net::Player& player, double graceSeconds) override;
    void onPlayerReturned(const kf::net::Player& player) override;
    // The opponent's connection has dropped and the room keeps its seat.
    bool opponentAway() const { return awaySecondsLeft_.has_value(); }

private:
    void initialiseCastles();
    // On the master: the returning client gets the battle as it stands.
    void resumeReturningClient();
    kf::Routine startRoutine();
    kf::Routine bannerRoutine();
    void showNames();
    // Should this player's connection drop, the room keeps its seat for this install.
    void keepSeat();
    // The store no longer offers this battle back.
    void forgetRejoin();
    void showOpponentAway();

    bool listening_ = false;
    bool started_ = false;
    bool rejoinPending_ = false;  // the store says this player may come back to this battle
    std::optional<double> awaySecondsLeft_;  // while the opponent is away, what is left of its grace
};

}  // namespace keepfall::duel
