/*
 * Runs the offer as a small state machine: start() moves from Idle to Asking when the store holds
 * a pending battle, the answer leads to Offered, and a press leads to Rejoining. Failures on the
 * way, including a disconnect, go through withdraw(), which returns to Idle and brings the menu
 * back. The network callbacks check the state first, so an answer that arrives late changes
 * nothing.
 */
#include "duel/RejoinOffer.h"

#include <spdlog/spdlog.h>

#include "duel/MainMenu.h"
#include "duel/RejoinSecret.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

// Leaves state_ and listening_ at their defaults, so a copy destroyed before it starts does not
// remove a listener it never added.
RejoinOffer::RejoinOffer(const RejoinOffer& other)
    : kf::ComponentOf<RejoinOffer>(other),
      kf::net::NetworkListener(other),
      rejoinButton(other.rejoinButton),
      menu(other.menu) {}

void RejoinOffer::start() {
    showButton(false);
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    // With nothing pending, the menu is left untouched and no listener is added.
    if (!net || !store || store->getString(kPendingKey).empty()) return;
    net->client().addListener(*this);
    listening_ = true;
    state_ = State::Asking;
    showMenu(false);  // the menu waits for the answer: a battle may be under way
    kf::net::NetworkClient& client = net->client();
    // A client already connected will not announce it again, so it asks at once. A disconnected
    // one starts connecting and asks from onConnectedToMaster(); in any other state that callback
    // is simply awaited.
    if (client.state() == kf::net::ConnectionState::ConnectedToMaster) ask();
    else if (client.state() == kf::net::ConnectionState::Disconnected && !net->connect(menu ? menu->gameVersion : "1"))
        withdraw("");
}

void RejoinOffer::onDestroy() {
    if (!listening_) return;
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().removeListener(*this);
    listening_ = false;
}

void RejoinOffer::ask() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    // A request that cannot be sent brings no answer, so it is withdrawn here; otherwise the menu
    // would stay hidden.
    if (!net || !store || !net->client().findKeptSeat(rejoinSecret(*store))) return withdraw("");
    spdlog::info("duel menu: asking whether the seat in the last battle is kept");
}

void RejoinOffer::onConnectedToMaster() {
    if (state_ == State::Asking) ask();
}

void RejoinOffer::onDisconnected(kf::net::DisconnectCause) {
    if (state_ != State::Idle) withdraw("");
}

void RejoinOffer::onKeptSeatFound(double secondsLeft) {
    if (state_ != State::Asking) return;
    // Zero or less means that no seat is kept, which is the ordinary outcome, so the status label
    // is not changed.
    if (secondsLeft <= 0.0) {
        spdlog::info("duel menu: no seat is kept in the last battle");
        return withdraw("");
    }
    spdlog::info("duel menu: the seat in the battle is kept {} s more", secondsLeft);
    state_ = State::Offered;
    showMenu(true);
    showButton(true);
}

void RejoinOffer::Rejoin() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    // Accepts a press only while the offer stands, so a second press during rejoining sends
    // nothing.
    if (state_ != State::Offered || !net || !store) return;
    if (!net->client().rejoin(rejoinSecret(*store))) return withdraw(RejoinOffer::kSeatGone);
    state_ = State::Rejoining;
    showButton(false);
    showMenu(false);
    if (MainMenu* m = menu.get())
        if (kf::ui::Text* status = m->statusLabel.get()) status->text = kRejoining;
}

void RejoinOffer::onRejoinFailed() {
    if (state_ == State::Rejoining) withdraw(kSeatGone);
}

// Clears the pending key, so the next start does not ask about the same battle. An empty status
// keeps whatever the label already says.
void RejoinOffer::withdraw(const std::string& status) {
    state_ = State::Idle;
    showButton(false);
    showMenu(true);
    if (kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) store->setString(kPendingKey, "");
    MainMenu* m = menu.get();
    if (kf::ui::Text* label = m ? m->statusLabel.get() : nullptr; label && !status.empty()) label->text = status;
}

void RejoinOffer::showMenu(bool shown) {
    if (MainMenu* m = menu.get())
        kf::setShown(m->mainUI, shown);
}

void RejoinOffer::showButton(bool shown) {
    kf::setShown(rejoinButton, shown);
}

}  // namespace keepfall::duel
