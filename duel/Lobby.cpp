/*
 * Takes a player through the waiting room, from checking the connection to loading the battle or
 * returning to the menu. Starting registers for the room's notices and makes the local castle, and
 * the rest is driven by those notices. Leaving takes two steps: the request goes out first, and
 * the menu loads only when the room reports that it was left.
 */
#include "duel/Lobby.h"

#include <spdlog/spdlog.h>

#include "duel/DuelCastleSpawn.h"
#include "duel/DuelShared.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

Lobby::Lobby(const Lobby& other)
    : kf::ComponentOf<Lobby>(other),
      kf::net::NetworkListener(other),
      menuScene(other.menuScene),
      gameScene(other.gameScene),
      castlePrefab(other.castlePrefab),
      playerName(other.playerName),
      roomCode(other.roomCode),
      master(other.master) {}

void Lobby::start() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net || !net->client().isConnected()) {
        engine().loadScene(menuScene);
        return;
    }
    // Read once here; onPlayerEntered relies on this stored role.
    master = net->client().isMasterClient();
    if (kf::ui::Text* name = playerName.get()) name->text = net->client().nickname();
    const std::string& code = DuelShared::of(engine()).roomCode;
    if (kf::ui::Text* label = roomCode.get(); label && !code.empty()) label->text = std::string(kRoomCodeCaption) + code;
    net->client().addListener(*this);
    listening_ = true;
    // A local castle already recorded in DuelShared is kept, so a second one is not made.
    if (castlePrefab && !DuelShared::of(engine()).LocalCastle) createDuelCastle(engine(), *castlePrefab, master);
}

void Lobby::onDestroy() {
    // Still false when start turned back to the menu before registering.
    if (!listening_) return;
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().removeListener(*this);
    listening_ = false;
}

void Lobby::onPlayerEntered(const kf::net::Player& player) {
    spdlog::info("Second player entered ({})", player.nickname);
    if (master) kf::NetworkSystem::of(engine())->client().loadScene(gameScene);
}

void Lobby::onPlayerLeft(const kf::net::Player& player) {
    spdlog::info("{} left the waiting room", player.nickname);
    // Set before leaving, because the menu reads and clears it on arrival to tell the player why.
    DuelShared::of(engine()).opponentLeft = OpponentLeft::WaitingRoom;
    LeaveRoom();
}

void Lobby::onPrivateRoomExpired() { DuelShared::of(engine()).roomCodeExpired = true; }

void Lobby::onLeftRoom() { engine().loadScene(menuScene); }

void Lobby::LeaveRoom() {
    if (kf::NetworkSystem* net = kf::NetworkSystem::of(engine())) net->client().leaveRoom();
}

}  // namespace keepfall::duel
