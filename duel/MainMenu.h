#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/net/NetworkListener.h"

namespace kf::ui {
class InputField;
class Text;
}  // namespace kf::ui

namespace keepfall::duel {

// The duel menu ("Start Menu"): keeps the player's name, connects to the room
// service, joins a random room or makes a two-seat one, and sends the room's
// first player to the waiting room. While it connects and searches the main
// interface is hidden and the status line says what is going on; when the
// service cannot be reached (or goes away) the status line says so and the
// main interface returns, so the player can try again. Back from a match or a
// waiting room the opponent left, the status line says that.
class MainMenu : public kf::ComponentOf<MainMenu>, public kf::net::NetworkListener {
public:
    static constexpr const char* kNameKey = "Username";
    static constexpr const char* kConnecting = "Connecting...";
    static constexpr const char* kSearching = "Looking for an opponent...";
    static constexpr const char* kUnreachable = "The duel service cannot be reached. Try again later.";
    static constexpr const char* kLost = "The connection to the duel service was lost.";
    static constexpr const char* kNoRoom = "No duel room could be opened. Try again.";
    static constexpr const char* kOpponentLeftBattle = "Your opponent left the battle.";
    static constexpr const char* kOpponentLeftWaitingRoom = "Your opponent left the waiting room.";
    // Why the match before this menu broke off, in a report's words.
    static constexpr const char* kReasonOpponentLeft = "opponent left";
    static constexpr const char* kReasonConnectionLost = "connection lost";
    static constexpr const char* kLevelSelect = "levelselect";
    // The buttons a person (or the built-in player) presses.
    static constexpr const char* kBattleButton = "Battle button";
    static constexpr const char* kConfirmButton = "Confirm name";
    static constexpr const char* kChangeNameButton = "Change name";

    kf::Ref<kf::ui::Text> nameLabel;
    kf::ObjectRef nameScreen;
    kf::Ref<kf::ui::InputField> nameInput;
    kf::ObjectRef mainUI;
    kf::Ref<kf::ui::Text> statusLabel;  // the connecting and searching states, and what went wrong
    std::string inbetweenScene;
    bool isConnecting = false;
    const std::string gameVersion = "1";

    MainMenu() = default;
    // A copy listens to nothing until it starts.
    MainMenu(const MainMenu& other);
    MainMenu& operator=(const MainMenu&) = delete;

    void SubmitName();
    // The name screen again, holding the name to change.
    void ChangeName();
    void Battle();
    void BacktoOnoff();
    // kReasonOpponentLeft or kReasonConnectionLost when the status line tells
    // why the last match broke off, else empty.
    const std::string& breakOffReason() const { return breakOffReason_; }
    // Searching is over without a room: the main interface returns with the reason.
    void giveUp(const std::string& reason);
    void setStatus(const std::string& text);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onConnectedToMaster() override;
    void onDisconnected(kf::net::DisconnectCause cause) override;
    void onJoinRandomFailed() override;
    void onCreateRoomFailed(kf::proto::RoomRefusal reason) override;
    void onJoinedRoom() override;
    void onLeftRoom() override;

private:
    // The status line on arrival: why the last match or room broke off, if it did.
    void sayWhyBackHere();
    void showNameScreen();
    void showName(const std::string& name);
    void joinRandomRoom();

    bool listening_ = false;
    std::string breakOffReason_;
};

}  // namespace keepfall::duel
