#include "duel/MainMenu.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "duel/DuelRoomPolicy.h"
#include "duel/DuelShared.h"
#include "frontend/ads/FullScreenAds.h"
#include "frontend/ads/ReklamScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
// What the player reads when the service went away under it.
const char* disconnectNotice(kf::net::DisconnectCause cause) {
    switch (cause) {
        case kf::net::DisconnectCause::ClientRequest: return "";
        case kf::net::DisconnectCause::ConnectFailed: return MainMenu::kUnreachable;
        default: return MainMenu::kLost;
    }
}
}  // namespace

MainMenu::MainMenu(const MainMenu& other)
    : kf::ComponentOf<MainMenu>(other),
      kf::net::NetworkListener(other),
      nameLabel(other.nameLabel),
      nameScreen(other.nameScreen),
      nameInput(other.nameInput),
      mainUI(other.mainUI),
      statusLabel(other.statusLabel),
      inbetweenScene(other.inbetweenScene),
      isConnecting(other.isConnecting) {}

void MainMenu::awake() {
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().setSceneSync(true);
}

void MainMenu::start() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (net) {
        kf::net::NetworkClient& client = net->client();
        client.addListener(*this);
        listening_ = true;
        // A player who surrendered is still in the abandoned match's room: out
        // of it, so that its castle goes and the next search can join a room.
        if (client.inRoom()) {
            spdlog::info("duel menu: leaving the room of the abandoned match");
            client.leaveRoom();
        }
    }
    sayWhyBackHere();
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    const std::string name = store ? store->getString(kNameKey) : std::string();
    if (name.empty()) {
        showNameScreen();
        return;
    }
    showName(name);
}

void MainMenu::sayWhyBackHere() {
    const OpponentLeft left = std::exchange(DuelShared::of(engine()).opponentLeft, OpponentLeft::No);
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    const kf::net::NetworkClient* client = net ? &net->client() : nullptr;
    // A lost connection is the deeper cause: the opponent's leaving may only be its first sign.
    if (client && !client->isConnected() && client->lastDisconnectCause()) {
        const kf::net::DisconnectCause cause = *client->lastDisconnectCause();
        setStatus(disconnectNotice(cause));
        if (cause != kf::net::DisconnectCause::ClientRequest) breakOffReason_ = kReasonConnectionLost;
    } else if (left != OpponentLeft::No) {
        setStatus(left == OpponentLeft::Battle ? kOpponentLeftBattle : kOpponentLeftWaitingRoom);
        breakOffReason_ = kReasonOpponentLeft;
    }
}

void MainMenu::showNameScreen() {
    kf::setShown(nameScreen, true);
}

void MainMenu::ChangeName() {
    if (kf::ui::InputField* input = nameInput.get())
        if (const kf::ui::Text* label = nameLabel.get()) input->setText(label->text);
    showNameScreen();
}

void MainMenu::onDestroy() {
    if (!listening_) return;
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().removeListener(*this);
    listening_ = false;
}

void MainMenu::showName(const std::string& name) {
    if (kf::ui::Text* label = nameLabel.get()) label->text = name;
    kf::setShown(nameScreen, false);
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().setNickname(name);
}

void MainMenu::SubmitName() {
    kf::ui::InputField* input = nameInput.get();
    if (!input) return;
    if (input->text().empty()) {
        input->activate();  // refused: the player goes on typing
        return;
    }
    const std::string name = input->text();
    if (kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) store->setString(kNameKey, name);
    showName(name);
}

void MainMenu::Battle() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net) {
        spdlog::error("duel menu: this game has no room service");
        setStatus(kUnreachable);
        return;
    }
    isConnecting = true;
    kf::setShown(mainUI, false);
    kf::net::NetworkClient& client = net->client();
    if (client.state() == kf::net::ConnectionState::ConnectedToMaster) {
        joinRandomRoom();
    } else if (client.state() == kf::net::ConnectionState::Disconnected) {
        setStatus(kConnecting);
        if (!net->connect(gameVersion)) giveUp(kUnreachable);
    } else {
        // Connecting, or still leaving the last room: the notice that ends it goes on.
        setStatus(client.inRoom() || client.state() == kf::net::ConnectionState::Leaving ? kSearching : kConnecting);
    }
}

void MainMenu::BacktoOnoff() {
    FullScreenAds::ShowFullScreenAd(engine());
    ReklamScript::BannerGoster(engine());
    engine().loadScene(kLevelSelect);
}

void MainMenu::joinRandomRoom() {
    setStatus(kSearching);
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net || !net->client().joinRandomRoom()) giveUp(kNoRoom);
}

void MainMenu::giveUp(const std::string& reason) {
    isConnecting = false;
    kf::setShown(mainUI, true);
    setStatus(reason);
}

void MainMenu::setStatus(const std::string& text) {
    if (kf::ui::Text* label = statusLabel.get()) label->text = text;
}

void MainMenu::onConnectedToMaster() {
    if (isConnecting) joinRandomRoom();
}

void MainMenu::onDisconnected(kf::net::DisconnectCause cause) {
    spdlog::info("duel menu: disconnected from the room service ({})", kf::net::disconnectCauseName(cause));
    giveUp(disconnectNotice(cause));
}

void MainMenu::onJoinRandomFailed() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Not a plain create: another player's search may have failed at the same
    // moment and made its room since; then this one joins it.
    if (!net || !net->client().createOrJoinRoom(duelRoomPolicy())) giveUp(kNoRoom);
}

void MainMenu::onCreateRoomFailed(kf::proto::RoomRefusal reason) {
    spdlog::warn("duel menu: no room was made ({})", kf::proto::roomRefusalName(reason));
    giveUp(kNoRoom);
}

void MainMenu::onJoinedRoom() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // The room's second player follows the scene sync to the room's scene.
    if (net && net->client().players().size() == 1) net->client().loadScene(inbetweenScene);
}

void MainMenu::onLeftRoom() {
    // The abandoned match's room is left; a search asked for meanwhile goes on.
    if (isConnecting) joinRandomRoom();
}

}  // namespace keepfall::duel
