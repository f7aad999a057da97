/*
 * Builds the panel for playing against a friend and the button that opens it. The FriendMenu
 * component goes on the holder, the button into the main interface and the panel onto the canvas,
 * hidden at first. Each click calls a FriendMenu method, and the fields set here link that
 * component to the main menu, the code field and the panel.
 */
#include "content/duel/FriendPanel.h"

#include <functional>

#include "content/frontend/HudLook.h"
#include "duel/FriendMenu.h"
#include "duel/MainMenu.h"
#include "platform/core/Object.h"
#include "platform/ui/Builder.h"
#include "platform/ui/InputField.h"
#include "protocol/ProtocolLimits.h"

namespace keepfall::duel {

namespace {
using kf::ui::Placement;
}  // namespace

void buildFriendPanel(kf::Object& holder, kf::Object& canvas, MainMenu& menu) {
    FriendMenu& friends = holder.add<FriendMenu>();
    friends.menu = &menu;
    // Without a main interface the opening button is left out but the panel is still built, so
    // menu.mainUI must be set before this runs.
    if (kf::Object* main = menu.mainUI.get())
        hud::button(*main, FriendMenu::kFriendButton, "PLAY A FRIEND", Placement::at({0.5f, 0.5f}, {0, -180}, {320, 64}),
                    hud::bind(friends, &FriendMenu::Show), hud::kQuiet);

    kf::Object& card = hud::modal(canvas, FriendMenu::kFriendPanel, {760, 420});
    hud::label(card, "Friend title", "Play a friend", Placement::at({0.5f, 1.0f}, {0, -55}, {700, 60}), 44,
               kf::ui::Alignment::MiddleCenter, hud::kTitle);
    hud::button(card, FriendMenu::kCreateButton, "Create", Placement::at({0.5f, 1.0f}, {0, -135}, {300, 68}),
                hud::bind(friends, &FriendMenu::Create), hud::kGo);
    hud::label(card, "Friend caption", "or type your friend's room code",
               Placement::at({0.5f, 0.5f}, {0, 0}, {700, 40}), 26, kf::ui::Alignment::MiddleCenter, hud::kQuiet);
    kf::ui::InputField& input =
        kf::ui::inputField(card, FriendMenu::kCodeInput, Placement::at({0.5f, 0.5f}, {-90, -60}, {300, 64}), "Room code");
    input.setCharacterLimit(static_cast<int>(kf::proto::kRoomCodeLength));
    input.selectOnShow = true;
    input.characterFilter = &FriendMenu::codeCharacter;
    // Join takes no argument, so the text handed over is dropped; submitting the field and
    // clicking Join make the same call.
    input.onSubmit.add([call = hud::bind(friends, &FriendMenu::Join)](const std::string&) { call(); });
    friends.codeInput = &input;
    hud::button(card, FriendMenu::kJoinButton, "Join", Placement::at({0.5f, 0.5f}, {170, -60}, {180, 64}),
                hud::bind(friends, &FriendMenu::Join), hud::kGo);
    hud::button(card, FriendMenu::kBackButton, "BACK", Placement::at({0.5f, 0.0f}, {0, 55}, {220, 60}),
                hud::bind(friends, &FriendMenu::Hide), hud::kQuiet);
    // The card is only the inner part of the modal. Its parent is what gets switched, so the whole
    // modal hides, not the card alone.
    kf::Object* panel = card.transform().parent();
    friends.panel = panel;
    panel->setActive(false);
}

}  // namespace keepfall::duel
