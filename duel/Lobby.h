#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/net/NetworkListener.h"

namespace kf {
class Prefab;
namespace ui {
class Text;
}
}  // namespace kf

namespace keepfall::duel {

// The waiting room: each player makes its own duel castle here (the master's
// at the template's place turned half round, the client's mirrored across
// x = 0), and when the second player arrives the master takes both players
// to the battle scene. Should the other player leave before that (its game
// gone), this one leaves the room too and is back in the menu: its castle
// stands where the room's first castle does not, so it could not host the next.
class Lobby : public kf::ComponentOf<Lobby>, public kf::net::NetworkListener {
public:
    static constexpr const char* kRoomCodeCaption = "Your friend joins with the code ";

    std::string menuScene;
    std::string gameScene;
    const kf::Prefab* castlePrefab = nullptr;
    kf::Ref<kf::ui::Text> playerName;  // shows this player's own name
    kf::Ref<kf::ui::Text> roomCode;    // a private room's code, for its creator to pass on
    bool master = false;

    Lobby() = default;
    // A copy listens to nothing until it starts.
    Lobby(const Lobby& other);
    Lobby& operator=(const Lobby&) = delete;

    void LeaveRoom();

    void start() override;
    void onDestroy() override;

    void onPlayerEntered(const kf::net::Player& player) override;
    void onPlayerLeft(const kf::net::Player& player) override;
    void onLeftRoom() override;
    void onPrivateRoomExpired() override;

private:
    bool listening_ = false;
};

}  // namespace keepfall::duel
