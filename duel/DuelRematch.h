#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/net/NetworkListener.h"
#include "platform/netscene/NetworkBehaviour.h"

namespace kf {
class Prefab;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace kf

namespace keepfall::duel {

// The result panel's REMATCH, on the match controller. The players stay in the
// room for kWindowSeconds after the result; when both press REMATCH within it,
// the master orders the rematch ("StartRematch"): each player removes its last
// battle's objects, and once they are gone the master reloads the battle scene
// for both, where each makes its castle afresh: a new battle in the same room,
// the same roles. The
// client's press reaches the master through the client's own castle
// (RematchRequest). When the opponent leaves, or has left, the button says so
// and goes dark.
class DuelRematch : public kf::ComponentOf<DuelRematch>,
                    public kf::NetworkBehaviour,
                    public kf::net::NetworkListener {
public:
    static constexpr float kWindowSeconds = 10.0f;
    static constexpr const char* kButton = "Battle result rematch";
    static constexpr const char* kCaption = "REMATCH";
    static constexpr const char* kWaiting = "Waiting...";
    static constexpr const char* kOpponentReady = "REMATCH (ready)";
    static constexpr const char* kOpponentLeft = "Opponent left";

    kf::Ref<kf::ui::Button> button;
    kf::Ref<kf::ui::Text> caption;
    const kf::Prefab* castlePrefab = nullptr;  // the duel castle template, made afresh for a rematch
    std::string gameScene;                     // the battle scene, reloaded for a rematch

    DuelRematch() = default;
    // A copy listens to nothing until it starts.
    DuelRematch(const DuelRematch& other);
    DuelRematch& operator=(const DuelRematch&) = delete;

    // The REMATCH button.
    void Press();
    // On the master: the client pressed REMATCH (through its castle).
    void ClientAsked();
    // On the client: the master's order that the rematch starts.
    void StartRematch();
    bool opponentGone() const { return opponentGone_; }

    void start() override;
    void update() override;
    void onDestroy() override;

    void addRemoteOperations(kf::net::RemoteOperations& ops) override;
    void onPlayerLeft(const kf::net::Player& player) override;

private:
    bool resultShown();
    bool isMaster();
    // The master's decision: both pressed, the opponent still here.
    void startIfBothAsked();
    // Both castles made afresh and, on the master, the battle scene again for both.
    void beginRematch();
    // On the master: the battle scene again for both, once the old castles have gone everywhere here.
    void reloadOnceTheOldCastlesAreGone();
    void markOpponentGone();
    void setCaption(const char* text);

    bool listening_ = false;
    bool pressed_ = false;
    bool clientAsked_ = false;  // on the master
    bool opponentGone_ = false;
    bool begun_ = false;
    bool awaitingOldCastles_ = false;
};

}  // namespace keepfall::duel
