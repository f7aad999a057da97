#include "content/battle/BattleHud.h"

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "battle/MissionProgress.h"
#include "content/frontend/ConfirmPanelLook.h"
#include "content/frontend/HudLook.h"
#include "frontend/behaviours/PortraitPlacement.h"
#include "frontend/camera/ViewportOnElement.h"
#include "content/frontend/SelectionControls.h"
#include "frontend/behaviours/EmptyRowHint.h"
#include "frontend/behaviours/PanelPressDelay.h"
#include "battle/buttonStats.h"
#include "frontend/menus/BackClosesPanel.h"
#include "frontend/menus/ConfirmPanel.h"
#include "frontend/settings/ControlKeys.h"
#include "frontend/settings/SidePaint.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
using kf::ui::Placement;
using kf::ui::Alignment;

// Filling the parent less a margin on the left and right.
Placement padded(float margin) { return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), {-2 * margin, 0}}; }

// A castle's strength: its bar in a box in a top corner, the caption at the left, the hit points at the right;
// the bar in its side's colour of the player's choice.
void strengthBar(kf::Object& parent, const std::string& side, const std::string& caption, glm::vec2 corner, bool own) {
    const Placement at = Placement::at(corner, {corner.x > 0.5f ? -16.0f : 16.0f, -12.0f}, {340, 40});
    kf::Object& box = hud::panel(parent, side + " castle strength", at);
    kf::ui::Image& bar = kf::ui::image(box, side + " castle strength bar", Placement::fill(4));
    bar.type = kf::ui::Image::Type::Filled;
    bar.object().setTag(SidePaint::kTag);
    bar.object().add<SidePaint>().ownSide = own;
    hud::label(box, side + " castle caption", caption, padded(12), 18, Alignment::MiddleLeft);
    hud::label(box, side + " castle strength text", "0", padded(12), 18, Alignment::MiddleRight);
}

void goldLine(kf::Object& panel) {
    // The left column is stacked by hand: the strength box covers 12 to 52 below the top, this box
    // 58 to 92, and the buttons under it start at 100. A change in one height means moving the
    // rest.
    kf::Object& box = hud::panel(panel, "Gold box", Placement::at({0, 1}, {16, -58}, {340, 34}));
    // The coin is only a picture, so it is kept out of pointer hits.
    kf::ui::image(box, "Gold coin", Placement::at({0, 0.5f}, {10, 0}, {24, 24}), glm::vec4(1.0f), "coin").raycastTarget = false;
    hud::label(box, "gold text", "Your Gold: 0", Placement::at({0, 0.5f}, {44, 0}, {220, 30}), 20, Alignment::MiddleLeft,
               hud::kGold);
    hud::label(box, "added gold text", "+100", Placement::at({1, 0.5f}, {-12, 0}, {80, 30}), 20, Alignment::MiddleRight,
               hud::kGold);
}

// The unit buttons sit in a row at the bottom left, above their captions.
kf::Object& unitRow(kf::Object& parent, const std::string& name) {
    kf::Object& row = kf::ui::element(parent, name, Placement::at({0, 0}, {24, 58}, {960, 72}));
    row.add<PortraitPlacement>().portrait = Placement::at({0, 0}, {24, 58}, {912, 72});  // inside a tall screen's width
    auto& layout = row.add<kf::ui::HorizontalLayoutGroup>();
    layout.spacing = 16.0f;
    layout.childAlignment = Alignment::MiddleLeft;
    return row;
}

// The minimap's camera draws in the bottom right corner, into the place kept
// for it here; its zoom and its switch sit on a bar above it.
void minimapBar(kf::Object& panel, Manager& manager) {
    kf::Object& place = kf::ui::element(panel, "Minimap place", Placement::at({1, 0}, {-16, 12}, {234, 117}));
    if (kf::Object* camera = panel.engine().scene().find("Minimap camera")) camera->add<ViewportOnElement>().element = &place;
    kf::Object& bar = hud::panel(panel, "Minimap bar", Placement::at({1, 0}, {-16, 133}, {234, 30}));
    hud::label(bar, "Minimap caption", "Map", Placement::at({0, 0.5f}, {10, 0}, {44, 24}), 14, Alignment::MiddleLeft,
               hud::kQuiet);
    kf::ui::Slider& zoom = kf::ui::slider(bar, "Minimap zoom", Placement::at({0, 0.5f}, {52, 0}, {136, 12}), 15, 70, 40);
    zoom.onValueChanged.add([ref = kf::Ref<Manager>(&manager)](float) {
        if (ref) ref->setMinimapSize();
    });
    manager.minimapZoomSlider = &zoom;
    hud::button(bar, "Show/hide minimap", "-", Placement::at({1, 0.5f}, {-4, 0}, {26, 24}),
                hud::bind(manager, &Manager::showHideMinimap), hud::kQuiet);
}

// The game panel; its surrender button, which asks first, is returned to be bound to the question.
kf::ui::Button& gamePanel(kf::Object& canvas, Manager& manager, CharacterManager& forces) {
    kf::Object& panel = kf::ui::element(canvas, "Game panel", Placement::fill());
    strengthBar(panel, "Player", "Your castle", {0, 1}, true);
    strengthBar(panel, "Enemy", "Enemy castle", {1, 1}, false);
    goldLine(panel);
    hud::label(panel, "gold warning", "Not enough gold!", Placement::centered({420, 50}, {0, 120}), 30,
               Alignment::MiddleCenter, {1.0f, 0.35f, 0.25f, 1.0f});
    // On a tall screen the top corners' boxes leave no room between them: the
    // counts and the goal's progress go under them.
    kf::Object& units = hud::panel(panel, "Units label", Placement::at({0.5f, 1}, {0, -14}, {470, 36}));
    units.add<PortraitPlacement>().portrait = Placement::at({0.5f, 1}, {0, -142}, {470, 36});
    hud::label(units, "Units text", "", Placement::fill(), 17);
    manager.unitsLabel = &units;
    // A kill or time goal's progress, under the unit counts.
    kf::Object& progress = hud::panel(panel, "Mission progress", Placement::at({0.5f, 1}, {0, -56}, {330, 32}));
    progress.add<PortraitPlacement>().portrait = Placement::at({0.5f, 1}, {0, -184}, {330, 32});
    hud::label(progress, "Mission progress text", "", Placement::fill(), 17, Alignment::MiddleCenter, hud::kGold);
    manager.object().get<MissionProgress>()->box = &progress;

    manager.characterButtons = &unitRow(panel, "Character buttons");
    kf::Object& tanks = unitRow(panel, "Character buttons2");
    manager.characterButtons2 = &tanks;
    // Until a tank is bought the row says where tanks come from, in its place.
    kf::Object& hint = hud::panel(panel, "No tanks hint", Placement::at({0, 0}, {24, 66}, {620, 56}));
    hud::label(hint, "Text", "No tanks yet: unlock them with gems in the Unit shop on the start panel", Placement::fill(8),
               17);
    hint.setActive(false);
    auto& emptyRow = panel.add<EmptyRowHint>();
    emptyRow.row = &tanks;
    emptyRow.hint = &hint;
    hud::button(panel, "Show/hide units", "Click for Tanks", Placement::at({0, 0}, {24, 142}, {180, 36}),
                hud::bind(manager, &Manager::showHideUnits));
    // The forces tint this button themselves (white, red in selection mode).
    hud::button(panel, "Character selection button", hud::kSelectCaption, Placement::at({0, 0}, {214, 142}, {150, 36}),
                hud::bind(forces, &CharacterManager::selectCharacters), glm::vec4(1.0f));

    kf::ui::Button& bomb = hud::button(panel, "Bomb button", "Bomb", Placement::at({1, 0}, {-16, 172}, {150, 42}),
                                       hud::bind(forces, &CharacterManager::placeBomb), hud::kDanger);
    kf::ui::Image& charge = kf::ui::image(bomb.object(), "Loading bar", Placement::at({0.5f, 0}, {0, 4}, {136, 6}));
    charge.type = kf::ui::Image::Type::Filled;
    charge.raycastTarget = false;
    minimapBar(panel, manager);

    hud::button(panel, "Mission button", "Mission", Placement::at({0, 1}, {16, -100}, {110, 32}),
                hud::bind(manager, &Manager::openMissionPanel));
    return hud::button(panel, "Surrender button", "Surrender", Placement::at({0, 1}, {134, -100}, {124, 32}), {},
                       hud::kDanger);
}

// The start panel's reminder of the controls, in the input kind's own ways:
// on touch the buttons by their captions.
std::string controlsHint(kf::Engine& engine, bool touch) {
    if (!touch)
        return "Left click: deploy   Right click: send selected units   " +
               kf::keyLabel(controlKey(engine, kf::Control::SelectionMode)) + ": select mode   " +
               kf::keyLabel(controlKey(engine, kf::Control::ClearSelection)) + ": deselect";
    const hud::SelectionWays ways = hud::selectionWays(engine, true);
    return std::string("Tap: deploy   ") + hud::kSelectCaption + ": select mode   " + ways.send + " to send   " +
           ways.deployAgain + " to deploy again";
}

void startPanel(kf::Object& canvas, Manager& manager, bool touch) {
    kf::Object& panel = kf::ui::panel(canvas, "Start panel", Placement::fill(), {0.02f, 0.03f, 0.06f, 0.55f});
    panel.add<kf::ui::CanvasGroup>();
    hud::panel(panel, "Start card", Placement::centered({880, 650}));
    hud::label(panel, "Title", "Keepfall", Placement::centered({600, 70}, {0, 175}), 50, Alignment::MiddleCenter,
               hud::kTitle);
    hud::label(panel, "Goal", "Destroy castle of the opponent", Placement::centered({760, 50}, {0, 100}), 30);
    kf::ui::label(panel, "Hint", controlsHint(canvas.engine(), touch), Placement::centered({840, 40}, {0, 40}), 17, Alignment::MiddleCenter, hud::kQuiet);
    hud::button(panel, "Start", "Start battle", Placement::centered({280, 68}, {0, -70}),
                hud::bind(manager, &Manager::startGame), hud::kGo);
    // A level chosen by mistake is left here, by the button or the back key.
    kf::ui::Button& back = hud::button(panel, "Back", "Back", Placement::centered({160, 44}, {-330, -280}),
                                       hud::bind(manager, &Manager::endGame), hud::kQuiet);
    panel.add<BackClosesPanel>().closeButton = &back.object();
}

void missionPanel(kf::Object& canvas, Manager& manager) {
    kf::Object& panel = hud::panel(canvas, "Mission", Placement::centered({560, 300}), hud::kModal);
    hud::label(panel, "Mission title", "Mission", Placement::at({0.5f, 1}, {0, -20}, {400, 40}), 30,
               Alignment::MiddleCenter, hud::kTitle);
    hud::label(panel, "Mission text", "", Placement::centered({500, 100}, {0, 10}), 22);
    manager.object().get<MissionProgress>()->panelLabel =
        &hud::label(panel, "Mission panel progress", "", Placement::centered({500, 30}, {0, -62}), 20,
                    Alignment::MiddleCenter, hud::kGold);
    kf::ui::Button& close = hud::button(panel, "Close mission", "OK", Placement::at({0.5f, 0}, {0, 26}, {140, 44}),
                                        [ref = kf::ObjectRef(&panel)] {
                                            kf::setShown(ref, false);
                                        });
    panel.add<BackClosesPanel>().closeButton = &close.object();
}

void endPanel(kf::Object& canvas, Manager& manager, const std::string& name, const std::string& title, glm::vec4 colour) {
    kf::Object& panel = hud::modal(canvas, name, {540, 300});
    // The player was clicking the field as the battle ended: presses already under
    // way or coming at once are not meant for these buttons.
    panel.transform().parent()->add<PanelPressDelay>();
    hud::label(panel, name + " title", title, Placement::at({0.5f, 1}, {0, -40}, {480, 80}), 58, Alignment::MiddleCenter,
               colour);
    hud::label(panel, Manager::kBattleResultName, "", Placement::at({0.5f, 1}, {0, -128}, {480, 34}), 22);
    hud::button(panel, name + " restart", "Play again", Placement::at({0.5f, 0}, {-125, 40}, {220, 56}),
                hud::bind(manager, &Manager::restart), hud::kGo);
    hud::button(panel, name + " levels", "Level select", Placement::at({0.5f, 0}, {125, 40}, {220, 56}),
                hud::bind(manager, &Manager::endGame));
}
}  // namespace

const kf::Prefab& makeUnitButtonTemplate(kf::Engine& engine) {
    kf::Prefab& prefab = engine.templates().add("unit button");
    if (prefab.root().components().empty()) buildUnitButton(prefab.root());
    return prefab;
}

void buildUnitButton(kf::Object& root) {
    // The button is the unit's picture. Its price, damage and lives show on a
    // plate above it while the pointer is over it ("Stats", shown and hidden by
    // buttonStats, whose press selects the unit type named by the button).
    Placement::sized({72, 72}).applyTo(root.add<kf::ui::RectTransform>());
    root.add<kf::ui::Image>();
    root.add<kf::ui::Button>();  // hover and press tints
    root.add<buttonStats>();
    auto& outline = root.add<kf::ui::Outline>();
    outline.effectDistance = {4.0f, -4.0f};
    const Placement above{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 8}, {120, 58}};
    kf::Object& plate = hud::panel(root, "Stats", above, hud::kModal);
    plate.get<kf::ui::Image>()->raycastTarget = false;
    kf::ui::Text& caption = kf::ui::label(plate, "Text", "", Placement::fill(4), 13, Alignment::MiddleCenter, hud::kText);
    caption.bestFit = true;
    caption.minFontSize = 9;
    caption.maxFontSize = 14;
    caption.lineSpacing = 0.95f;
}

void buildBattleHud(kf::Engine& engine, Manager& manager, CharacterManager& forces) {
    kf::Object& canvas = hud::canvas(engine.scene(), "Canvas");
    manager.object().add<MissionProgress>();
    kf::ui::Button& surrender = gamePanel(canvas, manager, forces);
    missionPanel(canvas, manager);
    endPanel(canvas, manager, "Game over panel", "Defeat", {1.0f, 0.4f, 0.32f, 1.0f});
    endPanel(canvas, manager, "Victory panel", "Victory!", hud::kTitle);
    startPanel(canvas, manager, engine.screen().touchScreen);
    ConfirmPanel& question =
        buildConfirmPanel(canvas, "Surrender question", kSurrenderQuestion, hud::bind(manager, &Manager::surrender));
    surrender.onClick.add(hud::bind(question, &ConfirmPanel::open));
}

}  // namespace keepfall
