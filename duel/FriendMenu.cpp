/*
 * Runs the play-a-friend panel and carries one request, create or join, to the room server. A
 * button stores the request in pending_; it goes out at once if the client is on the server,
 * otherwise from the notice that the client has connected or left its old room. A created room's
 * name is its code, which goes into DuelShared for the waiting room. Failures end in the main
 * menu's giveUp with a reason. The component has to be registered as a listener, which start does,
 * before a waiting request can go out.
 */
#include "duel/FriendMenu.h"

#include <cctype>
#include <utility>

#include <spdlog/spdlog.h>

#include "duel/DuelRoomPolicy.h"
#include "duel/DuelShared.h"
#include "duel/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/ui/InputField.h"
#include "protocol/ProtocolLimits.h"

namespace keepfall::duel {

namespace {
const char* refusalNotice(kf::proto::PrivateJoinRefusal reason) {
    switch (reason) {
        case kf::proto::PrivateJoinRefusal::NoSuchRoom: return FriendMenu::kNoSuchRoom;
        case kf::proto::PrivateJoinRefusal::Expired: return FriendMenu::kExpired;
        case kf::proto::PrivateJoinRefusal::RoomFull: return FriendMenu::kRoomFull;
        case kf::proto::PrivateJoinRefusal::TooManyGuesses: return FriendMenu::kTooManyGuesses;
    }
    // A reason the switch does not name is told as an unknown code.
    return FriendMenu::kNoSuchRoom;
}

// Filters the text byte by byte, so "ab 12cd" becomes "AB12CD", the form that is measured and
// sent.
std::string normalisedCode(const std::string& typed) {
    std::string code;
    for (const char c : typed)
        if (const std::optional<char32_t> kept = FriendMenu::codeCharacter(static_cast<unsigned char>(c)))
            code.push_back(static_cast<char>(*kept));
    return code;
}
}  // namespace

std::optional<char32_t> FriendMenu::codeCharacter(char32_t typed) {
    // The range check comes first because isspace is only defined for values an unsigned char can
    // hold.
    if (typed < 0x80 && std::isspace(static_cast<int>(typed))) return std::nullopt;
    if (typed >= U'a' && typed <= U'z') return typed - U'a' + U'A';
    return typed;
}

// Only the scene references are copied. The request, code and flags start at their defaults, so
// destroying a copy that never started removes no listener.
FriendMenu::FriendMenu(const FriendMenu& other)
    : kf::ComponentOf<FriendMenu>(other),
      kf::net::NetworkListener(other),
      menu(other.menu),
      panel(other.panel),
      codeInput(other.codeInput) {}

void FriendMenu::start() {
    DuelShared& shared = DuelShared::of(engine());
    shared.roomCode.clear();
    // The exchange clears the flag as it reads it, so the notice appears once and not at each
    // later start of the menu.
    if (std::exchange(shared.roomCodeExpired, false)) {
        if (MainMenu* main = menu.get()) main->giveUp(kNobodyCame);
    }
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) {
        net->client().addListener(*this);
        listening_ = true;
    }
}

void FriendMenu::onDestroy() {
    // Without a registration in start there is nothing to take back.
    if (!listening_) return;
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().removeListener(*this);
    listening_ = false;
}

void FriendMenu::Show() {
    MainMenu* main = menu.get();
    if (kf::Object* ui = main ? main->mainUI.get() : nullptr) ui->setActive(false);
    // A code typed on an earlier visit is not offered again.
    if (kf::ui::InputField* input = codeInput.get()) input->setText({});
    kf::setShown(panel, true);
}

void FriendMenu::Hide() {
    kf::setShown(panel, false);
    MainMenu* main = menu.get();
    if (kf::Object* ui = main ? main->mainUI.get() : nullptr) ui->setActive(true);
}

void FriendMenu::Create() { request(Pending::Create, kOpening); }

void FriendMenu::Join() {
    kf::ui::InputField* input = codeInput.get();
    if (!input) return;
    // The cleaned code is kept in code_ because the join may have to wait for a connection;
    // sendPending reads it from there.
    code_ = normalisedCode(input->text());
    if (code_.size() != kf::proto::kRoomCodeLength) {
        if (MainMenu* main = menu.get()) main->setStatus(kCodeLength);
        input->activate();  // refused: the player goes on typing
        return;
    }
    request(Pending::Join, kJoining);
}

// Hides both menus, then sends the request or leaves it in pending_. Without a main menu nothing
// happens; without a network system the player is told so before anything is hidden.
void FriendMenu::request(Pending what, const char* status) {
    MainMenu* main = menu.get();
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!main) return;
    if (!net) return main->giveUp(MainMenu::kUnreachable);
    kf::setShown(panel, false);
    kf::setShown(main->mainUI, false);
    pending_ = what;
    kf::net::NetworkClient& client = net->client();
    // pending_ has to be set before this, since sendPending takes the request from it.
    if (client.state() == kf::net::ConnectionState::ConnectedToMaster) return sendPending();
    // A disconnected client shows that it is connecting first; sendPending puts up the request's
    // own status when it goes out.
    main->setStatus(client.state() == kf::net::ConnectionState::Disconnected ? MainMenu::kConnecting : status);
    // Connecting or leaving the abandoned match's room: the notice that ends it sends the request.
    if (client.state() == kf::net::ConnectionState::Disconnected && !net->connect(main->gameVersion)) {
        giveUp(MainMenu::kUnreachable);
    }
}

void FriendMenu::sendPending() {
    // Taking the request out of pending_ makes it go once, though two notices lead here. With
    // nothing waiting, as when the client connects for another reason, the call does nothing.
    const Pending what = std::exchange(pending_, Pending::None);
    MainMenu* main = menu.get();
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (what == Pending::None || !main || !net) return;
    kf::net::NetworkClient& client = net->client();
    main->setStatus(what == Pending::Create ? kOpening : kJoining);
    const bool sent =
        what == Pending::Create ? client.createPrivateRoom(duelRoomPolicy()) : client.joinPrivateRoom(code_);
    // Only the create waits for its room to learn its code.
    if (sent && what == Pending::Create) creating_ = true;
    // A request the client would not send gets no answer to wait for, so it ends here.
    if (!sent) giveUp(MainMenu::kNoRoom);
}

// Both flags are cleared before the menu returns, so a later connection or room cannot act on the
// abandoned request.
void FriendMenu::giveUp(const std::string& reason) {
    pending_ = Pending::None;
    creating_ = false;
    if (MainMenu* main = menu.get()) main->giveUp(reason);
}

void FriendMenu::onConnectedToMaster() { sendPending(); }

void FriendMenu::onLeftRoom() { sendPending(); }

// A waiting request is dropped here, so the next connection does not send it unasked.
void FriendMenu::onDisconnected(kf::net::DisconnectCause) {
    // The main menu says why and brings its interface back.
    pending_ = Pending::None;
    creating_ = false;
}

void FriendMenu::onJoinedRoom() {
    // Rooms entered by code or in another way leave creating_ false, so only a room this player
    // opened has its code published.
    if (!std::exchange(creating_, false)) return;
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net) return;
    spdlog::info("duel menu: private room {} open", net->client().roomName());
    DuelShared::of(engine()).roomCode = net->client().roomName();
}

// The server's answer to a join that was sent; the menu returns with the matching notice.
void FriendMenu::onPrivateJoinFailed(kf::proto::PrivateJoinRefusal reason) {
    spdlog::info("duel menu: no seat behind room code {} ({})", code_, kf::proto::privateJoinRefusalName(reason));
    giveUp(refusalNotice(reason));
}

}  // namespace keepfall::duel
