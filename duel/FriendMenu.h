#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/net/NetworkListener.h"

namespace kf::ui {
class InputField;
}

namespace keepfall::duel {

class MainMenu;

// The duel menu's way to play a friend: PLAY A FRIEND opens a panel that
// creates a private room (the server makes its code, the waiting room shows
// it) or joins one by the code the friend gave. A code that opens no seat
// brings the menu back with the reason; so does a room nobody joined in time.
class FriendMenu : public kf::ComponentOf<FriendMenu>, public kf::net::NetworkListener {
public:
    static constexpr const char* kFriendButton = "Friend button";
    static constexpr const char* kFriendPanel = "Friend panel";
    static constexpr const char* kCreateButton = "Create room";
    static constexpr const char* kJoinButton = "Join room";
    static constexpr const char* kCodeInput = "Room code input";
    static constexpr const char* kBackButton = "Friend back";
    static constexpr const char* kOpening = "Opening a room...";
    static constexpr const char* kJoining = "Looking for the room...";
    static constexpr const char* kCodeLength = "A room code has 6 characters.";
    static constexpr const char* kNoSuchRoom = "No room has that code. Check it and try again.";
    static constexpr const char* kExpired = "That room code has expired.";
    static constexpr const char* kRoomFull = "That room is full.";
    static constexpr const char* kTooManyGuesses = "Too many codes tried. Wait a minute, then try again.";
    static constexpr const char* kNobodyCame = "Nobody joined your room in 10 minutes, so it closed.";

    kf::Ref<MainMenu> menu;
    kf::ObjectRef panel;
    kf::Ref<kf::ui::InputField> codeInput;

    FriendMenu() = default;
    // A copy listens to nothing until it starts.
    FriendMenu(const FriendMenu& other);
    FriendMenu& operator=(const FriendMenu&) = delete;

    // A code character as it goes in: spaces left out, small letters raised
    // (codes are read out and typed again: those are the typist's).
    static std::optional<char32_t> codeCharacter(char32_t typed);

    void Show();
    void Hide();
    void Create();
    void Join();

    void start() override;
    void onDestroy() override;

    void onConnectedToMaster() override;
    void onDisconnected(kf::net::DisconnectCause cause) override;
    void onJoinedRoom() override;
    void onLeftRoom() override;
    void onPrivateJoinFailed(kf::proto::PrivateJoinRefusal reason) override;

private:
    enum class Pending { None, Create, Join };

    // Connects first if need be; the request goes once the client is on the server.
    void request(Pending what, const char* status);
    void sendPending();
    void giveUp(const std::string& reason);

    Pending pending_ = Pending::None;
    bool creating_ = false;  // a private room is asked for and its code not yet known
    std::string code_;
    bool listening_ = false;
};

}  // namespace keepfall::duel
