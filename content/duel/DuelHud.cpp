/*
 * Builds the duel battle's interface as a tree of UI objects and hands the widgets that change
 * during play to the components that drive them. buildDuelHud puts GameUI on the canvas, fills its
 * fields through small helpers, and gives the match controller the banner, the name texts and the
 * notice about an absent opponent. Two parents matter: what hangs on the game panel disappears
 * with it, while warnings, result panel and banner hang on the canvas and stay independent. The
 * match controller's object must exist, with its rematch component, before the interface is built.
 * buildLeavePanel comes afterwards because it needs the finished GameUI. The two template builders
 * can be called repeatedly and fill their template once.
 */
#include "content/duel/DuelHud.h"

#include <memory>

#include "content/battle/BattleHud.h"
#include "content/frontend/ConfirmPanelLook.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/SelectionControls.h"
#include "duel/DuelLeavePanel.h"
#include "duel/DuelRematch.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "duel/KillListLimit.h"
#include "frontend/behaviours/DeleteParticles.h"
#include "frontend/behaviours/PanelPressDelay.h"
#include "frontend/menus/ConfirmPanel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace keepfall::duel {

namespace {
using kf::ui::Alignment;
using kf::ui::Placement;

constexpr float kNoticeSeconds = 4.0f;
// Sorting order of the leave canvas. The touch canvas uses 10, so 20 keeps the leave panel and the
// surrender question in front of the touch buttons.
constexpr int kAboveTouchControls = 20;
const glm::vec4 kWarning{1.0f, 0.35f, 0.25f, 1.0f};

// Filling the parent less a margin on the left and right.
Placement padded(float margin) { return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), {-2 * margin, 0}}; }

// A panel the pointer passes through: it only frames what it holds.
kf::Object& frame(kf::Object& parent, const std::string& name, const Placement& at, glm::vec4 colour = hud::kPanel) {
    kf::Object& o = hud::panel(parent, name, at, colour);
    // An Image that takes raycasts would swallow taps and drags that begin on the frame. This
    // relies on hud::panel having put an Image on the object.
    o.get<kf::ui::Image>()->raycastTarget = false;
    return o;
}

// The parts of one castle's box that change during the battle. The scene owns the objects; these
// pointers only carry them from strengthBox to GameUI and to the start banner.
struct StrengthBox {
    kf::ui::Image* bar;
    kf::ui::Text* strength;
    kf::ui::Text* playerName;
};

// A castle's strength in a top corner: its bar, the side's caption and player
// at the left, the hit points at the right. The bar takes its side's colour
// when the castles are initialised.
StrengthBox strengthBox(kf::Object& parent, const std::string& side, const std::string& caption, glm::vec2 corner) {
    // The offset points inwards from whichever corner is given: x is 16 for the left corner {0, 1}
    // and -16 for the right corner {1, 1}, with y at -12 for both.
    const Placement at = Placement::at(corner, {corner.x > 0.5f ? -16.0f : 16.0f, -12.0f}, {360, 44});
    kf::Object& box = frame(parent, side + " castle strength", at);
    kf::ui::Image& bar = kf::ui::image(box, side + " castle strength bar", Placement::fill(4));
    // A filled image shows a share of itself, so strength can be displayed without changing the
    // bar's size or its margin of 4 inside the box.
    bar.type = kf::ui::Image::Type::Filled;
    bar.raycastTarget = false;
    hud::label(box, side + " castle caption", caption, padded(12), 18, Alignment::MiddleLeft);
    kf::ui::Text& strength = hud::label(box, side + " castle strength text", "0", padded(12), 18, Alignment::MiddleRight);
    // Under the box, beside it in the interface: the box frames only what lies on it.
    const Placement below = Placement::at(corner, {at.position.x, at.position.y - at.size.y - 4.0f}, {360, 22});
    // For a box at y -12 and 44 high, the name starts at -12 - 44 - 4 = -60. Being a child of the
    // parent, it has to repeat the corner and the x offset to stay aligned with the box.
    kf::ui::Text& player = hud::label(parent, side + " player name", "", below, 15,
                                      corner.x > 0.5f ? Alignment::UpperRight : Alignment::UpperLeft, hud::kQuiet);
    return {&bar, &strength, &player};
}

// Only the player's own gold is shown, so this sits on the left under the own castle's box. The
// name above it ends at -60 - 22 = -82, and the gold box begins at -84; a taller name line would
// run into it.
void goldLine(kf::Object& panel, GameUI& ui) {
    kf::Object& box = frame(panel, "Gold box", Placement::at({0, 1}, {16, -84}, {360, 34}));
    // The fill has the text's gold colour at an alpha of 0.35, which keeps the amount legible
    // where the bar lies behind it.
    kf::ui::Image& fill = kf::ui::image(box, "Gold bar", Placement::fill(4), {hud::kGold.r, hud::kGold.g, hud::kGold.b, 0.35f});
    fill.type = kf::ui::Image::Type::Filled;
    fill.raycastTarget = false;
    kf::ui::image(box, "Gold coin", Placement::at({0, 0.5f}, {10, 0}, {24, 24}), glm::vec4(1.0f), "coin").raycastTarget = false;
    kf::ui::Text& amount = hud::label(box, "Gold text", "0", Placement::at({0, 0.5f}, {44, 0}, {240, 30}), 20,
                                      Alignment::MiddleLeft, hud::kGold);
    ui.goldBar = &fill;
    ui.goldText = &amount;
}

// The unit-type buttons sit in a row at the bottom left, above their captions.
kf::Object& unitRow(kf::Object& parent) {
    // The 58 units under the row leave room for the price tags, which hang 3 + 22 = 25 units below
    // their buttons.
    kf::Object& row = kf::ui::element(parent, "Character buttons", Placement::at({0, 0}, {24, 58}, {900, 72}));
    auto& layout = row.add<kf::ui::HorizontalLayoutGroup>();
    layout.spacing = 16.0f;
    layout.childAlignment = Alignment::MiddleLeft;
    return row;
}

kf::Object& killList(kf::Object& parent) {
    kf::Object& list = kf::ui::element(parent, "Kill list", Placement::at({0.5f, 1}, {0, -70}, {380, 220}));
    // Before the layout, so the oldest notices are gone when it places them: six of 30 with their gaps fill the box.
    list.add<KillListLimit>().maxShown = 6;
    auto& layout = list.add<kf::ui::VerticalLayoutGroup>();
    // Six notices of 30 with five gaps of 6 take 210 of the list's 220 units. A change to the
    // notice height, the spacing or maxShown has to keep that sum within the box.
    layout.spacing = 6.0f;
    layout.childAlignment = Alignment::UpperCenter;
    return list;
}

// Both buttons are created with an empty action; this function only places them and passes them to
// GameUI. They form a column at the right edge: the bomb from 172 to 214, the selection button
// from 226 to 266. The touch controls continue it from 274, so a taller button here would overlap
// them.
void controls(kf::Object& panel, GameUI& ui) {
    // The castle tints this button itself (red in selection mode, white otherwise).
    kf::ui::Button& select = hud::button(panel, "Selection button", hud::kSelectCaption,
                                         Placement::at({1, 0}, {-16, 226}, {150, 40}), {}, glm::vec4(1.0f));
    ui.selectionButton = select.object().get<kf::ui::Image>();
    kf::ui::Button& bomb = hud::button(panel, "Bomb button", "Bomb", Placement::at({1, 0}, {-16, 172}, {150, 42}), {},
                                       hud::kDanger);
    // The bar is a child of the bomb button, so it moves and hides with it. It takes no raycasts,
    // which keeps it from catching the pointer in the button's place.
    kf::ui::Image& charge = kf::ui::image(bomb.object(), "Bomb loading bar", Placement::at({0.5f, 0}, {0, 4}, {136, 6}));
    charge.type = kf::ui::Image::Type::Filled;
    charge.raycastTarget = false;
    ui.bombButton = &bomb.object();
    ui.bombLoadingBar = &charge;
}

// The messages are stacked around the middle in bands that do not overlap, so several can show
// together: the mode label covers 0 to 40, the wrong-side warnings 45 to 95 and the gold warning
// 95 to 145. The two wrong-side warnings share one place.
void popUps(kf::Object& canvas, GameUI& ui, bool touch) {
    ui.goldWarning = &hud::label(canvas, "Gold warning", "Not enough gold!", Placement::centered({460, 50}, {0, 120}), 30,
                                 Alignment::MiddleCenter, kWarning)
                          .object();
    // Entry 0 for a castle on the positive-x side, entry 1 for the negative side.
    for (const char* side : {"Wrong side warning (right)", "Wrong side warning (left)"})
        ui.wrongSideWarnings.push_back(&hud::label(canvas, side, "Deploy on your own half of the field!",
                                                   Placement::centered({620, 50}, {0, 70}), 28,
                                                   Alignment::MiddleCenter, kWarning)
                                            .object());
    ui.selectionModeLabel = &hud::label(canvas, "Selection mode label", hud::selectionModeHint(canvas.engine(), touch),
                                        Placement::centered({900, 40}, {0, 20}), 20)
                                 .object();
}

// Fills the panel from both ends: the title and the statistics are measured from the top edge, the
// buttons from the bottom edge.
void resultPanel(kf::Object& canvas, GameUI& ui, InitializeGame& game) {
    kf::Object& panel = hud::panel(canvas, "Battle result panel", Placement::centered({560, 380}), hud::kModal);
    ui.battleResultPanel = &panel;
    // The player was deploying as the castle fell: presses already under way or
    // coming at once are not meant for its buttons.
    panel.add<PanelPressDelay>();
    ui.battleResultTitle = &hud::label(panel, "Battle result title", "", Placement::at({0.5f, 1}, {0, -30}, {480, 80}),
                                       58, Alignment::MiddleCenter, hud::kTitle)
                                .object();
    // Each row pairs a caption with the GameUI field that receives its value text, so a single
    // loop builds the statistics and a new one needs only a new entry.
    const struct {
        const char* caption;
        kf::Ref<kf::ui::Text> GameUI::*field;
    } rows[] = {{"Battle time", &GameUI::battleResultDuration},
                {"Enemies killed", &GameUI::battleResultKilledEnemies},
                {"Units lost", &GameUI::battleResultKilledAllies}};
    // The rows start at -130, -176 and -222, and the last ends at -258. The buttons reach up to
    // -294 in this panel of 380, so a fourth row, from -268 to -304, would need a taller panel.
    float y = -130.0f;
    for (const auto& row : rows) {
        hud::label(panel, std::string(row.caption) + " caption", row.caption, Placement::at({0.5f, 1}, {-90, y}, {220, 36}),
                   22, Alignment::MiddleLeft, hud::kQuiet);
        // The member access binds first, so this reads as ui.*(row.field) and assigns the text to
        // the field named in the table. The value object bears the plain caption as its name,
        // while the label beside it has " caption" appended.
        ui.*row.field = &hud::label(panel, row.caption, "", Placement::at({0.5f, 1}, {130, y}, {160, 36}), 24,
                                    Alignment::MiddleRight);
        y -= 46.0f;
    }
    hud::button(panel, "Battle result menu", "Menu", Placement::at({0.5f, 0}, {-125, 30}, {220, 56}),
                [game = kf::Ref<InitializeGame>(&game)] {
                    // The reference is tested when the button is pressed, so a press after the
                    // controller has gone does nothing.
                    if (game) game->LoadMenu();
                });
    // The rematch component is looked up on the match controller's own object. Without it the
    // panel offers only the menu button, which keeps its place left of the middle.
    if (DuelRematch* rematch = game.object().get<DuelRematch>()) {
        kf::ui::Button& again = hud::button(panel, DuelRematch::kButton, DuelRematch::kCaption,
                                            Placement::at({0.5f, 0}, {125, 30}, {220, 56}),
                                            [ref = kf::Ref<DuelRematch>(rematch)] {
                                                if (DuelRematch* r = ref.get()) r->Press();
                                            }, hud::kGo);
        // The component receives both the button and its text, so it can alter them after the
        // panel is built.
        rematch->button = &again;
        rematch->caption = again.object().getInChildren<kf::ui::Text>();
    }
}

// The banner rests in "Waiting" until the trigger "start" arrives, then moves to "Shown". No
// transition leads out of "Shown", so a second trigger does not replay it. Whoever fires the
// trigger must use exactly this name.
std::shared_ptr<const kf::AnimatorController> bannerController() {
    auto c = std::make_shared<kf::AnimatorController>();
    c->addState("Waiting", 1.0f);
    c->addState("Shown", 3.0f, false);
    c->addTransition("Waiting", "Shown").onTrigger("start");
    return c;
}

// Over the field while the opponent's seat is kept for its return; the match controller shows it.
void opponentAwayNotice(kf::Object& canvas, InitializeGame& game) {
    kf::ui::Text& away = hud::label(canvas, "Opponent away notice", "", Placement::centered({620, 50}, {0, 170}), 28,
                                    Alignment::MiddleCenter, kWarning);
    // Deactivated only once built; the controller keeps the text and reaches the object through
    // it.
    away.object().setActive(false);
    game.opponentAwayText = &away;
}

// The start banner: both names, shown from the scene's start until 3 s after "StartGame".
void startBanner(kf::Object& canvas, const StrengthBox& own, const StrengthBox& enemy, InitializeGame& game) {
    kf::Object& banner = frame(canvas, "Start banner", Placement::at({0.5f, 0.5f}, {0, 140}, {720, 120}), hud::kModal);
    banner.add<kf::Animator>().controller = bannerController();
    kf::ui::Text& ownName = hud::label(banner, "Local player name", "", Placement::at({0, 0.5f}, {20, 0}, {290, 60}), 30,
                                       Alignment::MiddleLeft);
    hud::label(banner, "Versus", "VS", Placement::centered({100, 60}), 34, Alignment::MiddleCenter, hud::kTitle);
    kf::ui::Text& enemyName = hud::label(banner, "Enemy player name", "", Placement::at({1, 0.5f}, {-20, 0}, {290, 60}),
                                         30, Alignment::MiddleRight);
    game.startUI = &banner;
    // Each player's name goes to two texts, one on the banner and one under the strength box, so
    // it remains readable after the banner has gone. The local player is on the left in both
    // places, whichever castle is theirs.
    game.localPlayerName = {&ownName, own.playerName};
    game.enemyPlayerName = {&enemyName, enemy.playerName};
}

// The drag rectangle has a canvas of its own, apart from the battle interface. It starts with size
// zero, so nothing is seen until a drag gives it an extent, and it ignores the pointer so that it
// cannot get in the way of the drag that draws it.
void selectionCanvas(kf::Scene& scene, GameUI& ui) {
    kf::Object& canvas = kf::ui::canvas(scene, "Selection canvas", {1280.0f, 720.0f}, 1);
    kf::ui::Image& box = kf::ui::image(canvas, "Selection box", Placement::sized({0, 0}), {0.3f, 1.0f, 0.3f, 0.2f});
    box.raycastTarget = false;
    ui.selectionBox = &box;
    ui.selectionCanvas = canvas.get<kf::ui::Canvas>();
}
}  // namespace

DuelLeavePanel& buildLeavePanel(kf::Engine& engine, GameUI& ui) {
    // Over the touch controls as well.
    kf::Object& canvas = hud::canvas(engine.scene(), "Leave canvas", kAboveTouchControls);
    // The component sits on the canvas and not on the panel, because the panel is switched off
    // below and would take the component with it.
    auto& leave = canvas.add<DuelLeavePanel>();
    leave.gameUI = &ui;
    const kf::Ref<DuelLeavePanel> ref(&leave);
    kf::Object& panel = hud::panel(canvas, "Leave panel", Placement::centered({480, 220}), hud::kModal);
    hud::button(panel, "Resume button", "Resume", Placement::at({0.5f, 1}, {0, -26}, {260, 52}),
                [ref] {
                    if (ref) ref->resume();
                },
                hud::kGo);
    hud::button(panel, "Leave panel surrender", "Surrender", Placement::at({0.5f, 1}, {0, -92}, {260, 52}),
                [ref] {
                    // This only opens the question. The surrender itself runs from the confirm
                    // panel's action.
                    if (ref) ref->askSurrender();
                },
                hud::kDanger);
    hud::label(panel, "Leave panel note", "The battle goes on while this is open.",
               Placement::at({0.5f, 0}, {0, 16}, {450, 30}), 17, Alignment::MiddleCenter, hud::kQuiet);
    panel.setActive(false);
    leave.panel = &panel;
    // The question is a child of the canvas beside the leave panel, so it can appear while that
    // panel is hidden. The touch controls' surrender button depends on this, as it calls
    // askSurrender directly.
    leave.question = &buildConfirmPanel(canvas, "Surrender question", kSurrenderQuestion, [ref] {
        if (ref) ref->surrender();
    });
    return leave;
}

const kf::Prefab& makeDuelUnitButtonTemplate(kf::Engine& engine) {
    kf::Prefab& prefab = engine.templates().add("Duel unit button");
    kf::Object& root = prefab.root();
    // A root that already has components means the template was filled by an earlier call;
    // building again would add a second price tag.
    if (!root.components().empty()) return prefab;
    buildUnitButton(root);
    // The price in sight below the picture, beside a coin; the castle writes it.
    const Placement below{{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -3}, {72, 22}};
    kf::Object& tag = frame(root, "Price tag", below);
    kf::ui::image(tag, "Price coin", Placement::at({0, 0.5f}, {4, 0}, {16, 16}), glm::vec4(1.0f), "coin").raycastTarget =
        false;
    // In a tag 72 wide the coin covers 4 to 20 and the price 20 to 68, so the two meet without
    // overlapping.
    hud::label(tag, "Price", "", Placement::at({1, 0.5f}, {-4, 0}, {48, 20}), 15, Alignment::MiddleRight, hud::kGold);
    return prefab;
}

const kf::Prefab& makeKillNoticeTemplate(kf::Engine& engine) {
    kf::Prefab& prefab = engine.templates().add("Duel kill notice");
    kf::Object& root = prefab.root();
    if (!root.components().empty()) return prefab;
    // The height of 30 enters the kill list's sum, and the width of 360 fits its 380.
    Placement::sized({360, 30}).applyTo(root.add<kf::ui::RectTransform>());
    auto& plate = root.add<kf::ui::Image>();
    plate.colour = hud::kPanel;
    plate.sprite = "panel";
    plate.raycastTarget = false;
    // A notice leaves after this time at the latest; the list's limit can remove it sooner when
    // many arrive together.
    root.add<DeleteParticles>().lifetime = kNoticeSeconds;
    hud::label(root, "Text", "", Placement::fill(2), 17, Alignment::MiddleCenter, hud::kTitle);
    return prefab;
}

GameUI& buildDuelHud(kf::Engine& engine, InitializeGame& game) {
    // The campaign battle's canvas: the whole layout stays on any window, so
    // the two castles' boxes keep apart on a tall one.
    kf::Object& canvas = hud::canvas(engine.scene(), "Duel canvas");
    GameUI& ui = canvas.add<GameUI>();
    // Holds the strengths, the gold, the unit row, the kill list and the buttons, so all of them
    // can be hidden at once through ui.gamePanel.
    kf::Object& panel = kf::ui::element(canvas, "Game panel", Placement::fill());
    ui.gamePanel = &panel;
    // Left and right are places on the screen, not sides of the field: the left box is always the
    // local player's. Both results are kept because startBanner needs their name texts.
    const StrengthBox own = strengthBox(panel, "Left", "Your castle", {0, 1});
    const StrengthBox enemy = strengthBox(panel, "Right", "Enemy castle", {1, 1});
    ui.leftCastleStrengthBar = own.bar;
    ui.leftCastleStrengthText = own.strength;
    ui.rightCastleStrengthBar = enemy.bar;
    ui.rightCastleStrengthText = enemy.strength;
    goldLine(panel, ui);
    ui.characterList = &unitRow(panel);
    ui.killList = &killList(panel);
    controls(panel, ui);
    ui.button = &makeDuelUnitButtonTemplate(engine);
    ui.killLabel = &makeKillNoticeTemplate(engine);
    popUps(canvas, ui, engine.screen().touchScreen);
    resultPanel(canvas, ui, game);
    startBanner(canvas, own, enemy, game);
    opponentAwayNotice(canvas, game);
    selectionCanvas(engine.scene(), ui);
    return ui;
}

}  // namespace keepfall::duel
