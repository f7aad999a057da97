/*
 * Carries two players from a finished battle into a new one in the same room. Presses from both
 * sides meet on the master, which sends the order to the other player and then follows the same
 * path itself. Both destroy their own networked objects and leave rematchPending in DuelShared;
 * the master waits until no castle is left in its scene and loads the battle scene again. There,
 * start() finds the flag and makes the new castle. The private flags let each step happen once and
 * aren't reset within the component's life.
 */
#include "duel/DuelRematch.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "duel/CastleMultiplayer.h"
#include "duel/DuelCastleSpawn.h"
#include "duel/DuelShared.h"
#include "duel/RefusalLog.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

// The state flags are left out on purpose and take their defaults. A copied listening_ would make
// onDestroy() remove a listener that was never added.
DuelRematch::DuelRematch(const DuelRematch& other)
    : kf::ComponentOf<DuelRematch>(other),
      kf::NetworkBehaviour(other),
      kf::net::NetworkListener(other),
      button(other.button),
      caption(other.caption),
      castlePrefab(other.castlePrefab),
      gameScene(other.gameScene) {}

void DuelRematch::start() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net) return;
    net->client().addListener(*this);
    listening_ = true;
    // Made here, not in the last battle's scene, whose match controller would start it at once.
    if (std::exchange(DuelShared::of(engine()).rematchPending, false) && castlePrefab && net->client().inRoom()) {
        // The exchange in the condition clears the flag before the other tests, so a pending
        // rematch is used up even when no castle can be made, and a later load won't make one by
        // surprise.
        createDuelCastle(engine(), *castlePrefab, net->client().isMasterClient());
    }
}

void DuelRematch::onDestroy() {
    if (!listening_) return;
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().removeListener(*this);
    listening_ = false;
}

void DuelRematch::update() {
    if (awaitingOldCastles_) return reloadOnceTheOldCastlesAreGone();
    // The opponent may be gone before the result comes: the button says so as it shows.
    if (opponentGone_ || begun_ || !resultShown()) return;
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Catches an opponent who left without onPlayerLeft() marking it here: fewer than two players
    // in the room means this one is alone.
    if (!net || !net->client().inRoom() || net->client().players().size() < 2) markOpponentGone();
}

bool DuelRematch::resultShown() {
    const CastleMultiplayer* own = DuelShared::of(engine()).localCastle();
    return own && own->battleEnded;
}

bool DuelRematch::isMaster() {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    return net && net->client().isMasterClient();
}

void DuelRematch::Press() {
    if (pressed_ || opponentGone_ || !resultShown()) return;
    pressed_ = true;
    setCaption(kWaiting);
    // The master needs no message to itself; its press is already recorded in pressed_.
    if (isMaster()) return startIfBothAsked();
    const CastleMultiplayer* own = DuelShared::of(engine()).localCastle();
    if (const auto* view = own ? own->object().get<kf::NetworkView>() : nullptr) {
        view->rpc("RequestRematch", kf::net::CallTarget::MasterClient);
    }
}

void DuelRematch::ClientAsked() {
    if (!isMaster() || !resultShown()) {
        RefusalLog::of(engine()).refuse("RequestRematch/early", "\"RequestRematch\" ignored: no result to play again");
        return;
    }
    if (clientAsked_) {
        RefusalLog::of(engine()).refuse("RequestRematch/again",
                                        "\"RequestRematch\" again: the client has asked already");
        return;
    }
    clientAsked_ = true;
    // A master that has pressed already shows the waiting caption and is about to start, so the
    // caption changes only if it hasn't.
    if (!pressed_) setCaption(kOpponentReady);
    startIfBothAsked();
}

void DuelRematch::startIfBothAsked() {
    // Called after either press, so the order doesn't matter. If the client asks first, pressed_
    // is still false and this returns; the master's later press then finds both set and goes on.
    if (!pressed_ || !clientAsked_ || opponentGone_ || begun_) return;
    spdlog::info("duel: both asked for a rematch");
    // Others leaves out the sender, so the master calls beginRematch() itself.
    if (const auto* view = object().get<kf::NetworkView>()) view->rpc("StartRematch", kf::net::CallTarget::Others);
    beginRematch();
}

void DuelRematch::StartRematch() {
    // The master decides alone: an order it would receive came from the client.
    if (isMaster() || !resultShown() || begun_) {
        RefusalLog::of(engine()).refuse("StartRematch",
                                        "\"StartRematch\" ignored: only the master starts a rematch, after a result");
        return;
    }
    beginRematch();
}

void DuelRematch::beginRematch() {
    // Set before anything is removed: from here a leaving player no longer changes the button, and
    // a second order is refused.
    begun_ = true;
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net || !castlePrefab) return;
    kf::net::NetworkClient& client = net->client();
    // The last battle's castle and units go from every player; the new castle comes with the new scene.
    for (const kf::net::NetworkId id : client.ownObjects()) client.destroy(id);
    DuelShared& shared = DuelShared::of(engine());
    shared.LocalCastle = {};
    shared.rematchPending = true;
    // Only the master waits and loads the scene; the client's part ends here.
    awaitingOldCastles_ = client.isMasterClient();
}

void DuelRematch::reloadOnceTheOldCastlesAreGone() {
    // The client's old castle, fallen, would end the new battle at its start: its removal comes first.
    if (!scene().findObjectsOfType<CastleMultiplayer>().empty()) return;
    awaitingOldCastles_ = false;
    // The wait flag is cleared first, so the load is asked for once and not on every update.
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().loadScene(gameScene);
}

void DuelRematch::onPlayerLeft(const kf::net::Player&) {
    if (!begun_) markOpponentGone();
}

void DuelRematch::markOpponentGone() {
    opponentGone_ = true;
    setCaption(kOpponentLeft);
    if (kf::ui::Button* b = button.get()) b->interactable = false;
}

void DuelRematch::setCaption(const char* text) {
    if (kf::ui::Text* t = caption.get()) t->text = text;
}

void DuelRematch::addRemoteOperations(kf::net::RemoteOperations& ops) {
    ops.add("StartRematch", [this] { StartRematch(); });
}

}  // namespace keepfall::duel
