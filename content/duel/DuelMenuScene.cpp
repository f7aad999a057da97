/*
 * Builds the duel menu's scene in code and registers the builder under the scene's name.
 * buildDuelMenu puts the MainMenu component on one object and the interface on a canvas; the
 * helpers create the widgets, bind their clicks to MainMenu or RejoinOffer and store the widgets
 * in those components' fields. The main interface has to come before the practice and friend
 * panels, which read menu.mainUI to place their opening buttons.
 */
#include "content/duel/DuelMenuScene.h"

#include "content/duel/DuelLobbyScene.h"
#include "content/duel/FriendPanel.h"
#include "content/duel/PracticePanel.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/MenuLook.h"
#include "duel/MainMenu.h"
#include "duel/RejoinOffer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using kf::ui::Placement;

constexpr int kNameCharacters = 16;

void buildMainUI(kf::Object& canvas, MainMenu& menu) {
    kf::Object& main = kf::ui::element(canvas, "Main UI", Placement::fill());
    hud::label(main, "Name caption", "Commander", Placement::at({0.5f, 0.5f}, {0, 150}, {500, 36}), 26,
               kf::ui::Alignment::MiddleCenter, hud::kQuiet);
    // Created empty; the label is kept in menu.nameLabel so that the name can be filled in later.
    menu.nameLabel = &hud::label(main, "Name label", "", Placement::at({0.5f, 0.5f}, {0, 105}, {600, 56}), 42);
    hud::button(main, MainMenu::kChangeNameButton, "Change name", Placement::at({0.5f, 0.5f}, {420, 105}, {220, 48}),
                hud::bind(menu, &MainMenu::ChangeName), hud::kQuiet);
    hud::button(main, MainMenu::kBattleButton, "BATTLE", Placement::at({0.5f, 0.5f}, {0, 0}, {320, 84}),
                hud::bind(menu, &MainMenu::Battle), hud::kGo);
    // On the board, near its bottom left corner: placed from the middle, as the
    // board is, so it stays there on a square or tall window too.
    hud::button(main, "Back button", "BACK", Placement::at({0.5f, 0.5f}, {-490, -270}, {220, 64}),
                hud::bind(menu, &MainMenu::BacktoOnoff), hud::kQuiet);
    menu.mainUI = &main;
}

// Over the main interface, below the battle button: offered only while a seat is kept.
void buildRejoinOffer(kf::Object& o, kf::Object& canvas, MainMenu& menu) {
    RejoinOffer& offer = o.add<RejoinOffer>();
    offer.menu = &menu;
    // The click holds a kf::Ref and looks the offer up each time, so a click after the component
    // is gone does nothing.
    kf::ui::Button& button = hud::button(canvas, RejoinOffer::kRejoinButton, "Rejoin battle",
                                         Placement::at({0.5f, 0.5f}, {0, -180}, {320, 64}), [ref = kf::Ref<RejoinOffer>(&offer)] {
                                             if (RejoinOffer* r = ref.get()) r->Rejoin();
                                         },
                                         hud::kGo);
    offer.rejoinButton = &button.object();
}

void buildNameScreen(kf::Object& canvas, MainMenu& menu) {
    kf::Object& screen = hud::panel(canvas, "Name screen", Placement::fill(), hud::kVeil);
    hud::label(screen, "Name title", "Choose your name", Placement::at({0.5f, 0.5f}, {0, 130}, {700, 70}), 48,
               kf::ui::Alignment::MiddleCenter, hud::kTitle);
    kf::ui::InputField& input =
        kf::ui::inputField(screen, "Name input", Placement::at({0.5f, 0.5f}, {0, 30}, {520, 64}), "Type a name");
    input.setCharacterLimit(kNameCharacters);
    input.selectOnShow = true;
    // The submitted text is dropped because SubmitName takes no argument; submitting the field and
    // pressing OK make the same call.
    input.onSubmit.add([call = hud::bind(menu, &MainMenu::SubmitName)](const std::string&) { call(); });
    menu.nameInput = &input;
    hud::button(screen, MainMenu::kConfirmButton, "OK", Placement::at({0.5f, 0.5f}, {0, -70}, {220, 64}),
                hud::bind(menu, &MainMenu::SubmitName), hud::kGo);
    // Hidden until the menu finds no stored name, so it never flashes over the menu.
    screen.setActive(false);
    menu.nameScreen = &screen;
}

void buildDuelMenu(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    look::camera(scene, 6.0f);
    look::board(scene, {24.0f, 13.0f});
    look::title(scene, "DUEL", {0.0f, 0.0f, 4.2f}, {14.0f, 2.2f}, 150);
    // This object carries MainMenu and, through the helpers below, RejoinOffer, PracticeMenu and
    // FriendMenu. It lies outside the canvas, so hiding a panel leaves these components active.
    kf::Object& o = scene.create("Main menu");
    MainMenu& menu = o.add<MainMenu>();
    menu.inbetweenScene = kDuelLobbyScene;
    kf::Object& canvas = hud::canvas(scene, "Duel menu canvas");
    // It lies over the board and its title, which keep the board's width: on a tall screen too.
    canvas.get<kf::ui::Canvas>()->portraitReference = {};
    // A child of the canvas, not of the main interface, so hiding menu.mainUI does not hide the
    // status line.
    menu.statusLabel = &hud::label(canvas, "Status", "", Placement::at({0.5f, 0.5f}, {0, -190}, {1000, 48}), 30,
                                   kf::ui::Alignment::MiddleCenter, hud::kTitle);
    // Sets menu.mainUI; while that is null the practice and friend panels leave out their opening
    // buttons.
    buildMainUI(canvas, menu);
    buildRejoinOffer(o, canvas, menu);
    buildPracticePanel(o, canvas, menu);
    buildFriendPanel(o, canvas, menu);
    buildNameScreen(canvas, menu);
}

}  // namespace

// Hands over the builder function, so the scene's objects are made only when that function is
// called.
void registerDuelMenuScene(kf::Engine& engine) { engine.scenes().add(kDuelMenuScene, buildDuelMenu); }

}  // namespace keepfall::duel
