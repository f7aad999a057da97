#include "content/battle/BattleHud.h"

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "platform/core/Engine.h"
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

const glm::vec4 kPanel{0.05f, 0.07f, 0.1f, 0.8f};
const glm::vec4 kButton{0.85f, 0.75f, 0.5f, 1.0f};
const glm::vec4 kGold{1.0f, 0.85f, 0.25f, 1.0f};

// Binds a button to an operation of a component that lives as long as the scene.
template <typename T>
std::function<void()> bind(T& component, void (T::*op)()) {
    return [ref = kf::Ref<T>(&component), op] {
        if (T* c = ref.get()) (c->*op)();
    };
}

void strengthBar(kf::Object& parent, const std::string& side, const std::string& caption, float x, glm::vec4 colour) {
    const Placement at = Placement::at({x, 1}, {0, -16}, {300, 38});
    kf::Object& box = kf::ui::panel(parent, side + " castle strength", at, kPanel);
    kf::ui::Image& bar = kf::ui::image(box, side + " castle strength bar", Placement::fill(4), colour);
    bar.type = kf::ui::Image::Type::Filled;
    kf::ui::label(box, side + " castle caption", caption, Placement::fill(), 16, Alignment::MiddleLeft);
    kf::ui::label(box, side + " castle strength text", "0", Placement::fill(6), 18, Alignment::MiddleRight);
}

kf::Object& unitRow(kf::Object& parent, const std::string& name) {
    kf::Object& row = kf::ui::element(parent, name, Placement::at({0.5f, 0}, {0, 8}, {1012, 92}));
    auto& layout = row.add<kf::ui::HorizontalLayoutGroup>();
    layout.spacing = 6.0f;
    layout.childAlignment = Alignment::MiddleCenter;
    return row;
}

void gamePanel(kf::Object& canvas, Manager& manager, CharacterManager& forces) {
    kf::Object& panel = kf::ui::element(canvas, "Game panel", Placement::fill());
    strengthBar(panel, "Player", "Your castle", 0.2f, {0.25f, 0.45f, 0.95f, 1.0f});
    strengthBar(panel, "Enemy", "Enemy castle", 0.8f, {0.9f, 0.2f, 0.15f, 1.0f});

    kf::ui::label(panel, "gold text", "Your Gold: 0", Placement::at({0, 1}, {130, -80}, {240, 30}), 22,
                  Alignment::MiddleLeft, kGold);
    kf::ui::label(panel, "added gold text", "+100", Placement::at({0, 1}, {290, -80}, {80, 30}), 22,
                  Alignment::MiddleLeft, kGold);
    kf::ui::label(panel, "gold warning", "Not enough gold!", Placement::centered({420, 50}, {0, 120}), 30,
                  Alignment::MiddleCenter, {1.0f, 0.3f, 0.2f, 1.0f});
    kf::Object& units = kf::ui::element(panel, "Units label", Placement::at({0.5f, 1}, {0, -80}, {520, 28}));
    kf::ui::label(units, "Units text", "", Placement::fill(), 16);
    manager.unitsLabel = &units;

    manager.characterButtons = &unitRow(panel, "Character buttons");
    manager.characterButtons2 = &unitRow(panel, "Character buttons2");

    kf::ui::button(panel, "Show/hide units", "Click for Tanks", Placement::at({0, 0}, {80, 128}, {150, 36}),
                   bind(manager, &Manager::showHideUnits), kButton);
    kf::ui::button(panel, "Character selection button", "Select units", Placement::at({0, 0}, {240, 128}, {150, 36}),
                   bind(forces, &CharacterManager::selectCharacters));
    kf::ui::Button& bomb = kf::ui::button(panel, "Bomb button", "Bomb", Placement::at({1, 0}, {-80, 128}, {140, 36}),
                                          bind(forces, &CharacterManager::placeBomb), kButton);
    kf::ui::Image& charge = kf::ui::image(bomb.object(), "Loading bar", Placement::at({0.5f, 0}, {0, -6}, {140, 8}));
    charge.type = kf::ui::Image::Type::Filled;
    charge.raycastTarget = false;

    kf::ui::button(panel, "Show/hide minimap", "-", Placement::at({1, 1}, {-24, -70}, {36, 36}),
                   bind(manager, &Manager::showHideMinimap), kButton);
    kf::ui::Slider& zoom = kf::ui::slider(panel, "Minimap zoom", Placement::at({1, 1}, {-150, -70}, {180, 20}), 15, 70, 40);
    zoom.onValueChanged.add([ref = kf::Ref<Manager>(&manager)](float) {
        if (ref) ref->setMinimapSize();
    });
    manager.minimapZoomSlider = &zoom;
    kf::ui::button(panel, "Mission button", "Mission", Placement::at({0, 1}, {70, -130}, {120, 32}),
                   bind(manager, &Manager::openMissionPanel), kButton);
    kf::ui::button(panel, "Surrender button", "Surrender", Placement::at({0, 1}, {200, -130}, {120, 32}),
                   bind(manager, &Manager::surrender), {0.9f, 0.5f, 0.45f, 1.0f});
}

void startPanel(kf::Object& canvas, Manager& manager) {
    kf::Object& panel = kf::ui::panel(canvas, "Start panel", Placement::fill(), {0.02f, 0.03f, 0.06f, 0.75f});
    panel.add<kf::ui::CanvasGroup>();
    kf::ui::label(panel, "Title", "Keepfall", Placement::centered({600, 90}, {0, 170}), 64);
    kf::ui::label(panel, "Goal", "Destroy castle of the opponent", Placement::centered({700, 50}, {0, 80}), 28);
    kf::ui::label(panel, "Hint", "Left click: deploy   Right click: send selected units   Space: select mode   X: deselect",
                  Placement::centered({900, 40}, {0, 20}), 18);
    kf::ui::button(panel, "Start", "Start battle", Placement::centered({260, 64}, {0, -90}),
                   bind(manager, &Manager::startGame), kButton);
}

void missionPanel(kf::Object& canvas) {
    kf::Object& panel = kf::ui::panel(canvas, "Mission", Placement::centered({560, 260}), kPanel);
    kf::ui::label(panel, "Mission title", "Mission", Placement::at({0.5f, 1}, {0, -30}, {400, 40}), 30);
    kf::ui::label(panel, "Mission text", "", Placement::centered({500, 110}), 22);
    kf::ui::button(panel, "Close mission", "OK", Placement::at({0.5f, 0}, {0, 34}, {140, 40}),
                   [ref = kf::ObjectRef(&panel)] {
                       if (kf::Object* p = ref.get()) p->setActive(false);
                   },
                   kButton);
}

void endPanel(kf::Object& canvas, Manager& manager, const std::string& name, const std::string& title, glm::vec4 colour) {
    kf::Object& panel = kf::ui::panel(canvas, name, Placement::centered({520, 300}), kPanel);
    kf::ui::label(panel, name + " title", title, Placement::at({0.5f, 1}, {0, -60}, {480, 70}), 54,
                  Alignment::MiddleCenter, colour);
    kf::ui::button(panel, name + " restart", "Play again", Placement::at({0.5f, 0}, {-120, 60}, {200, 54}),
                   bind(manager, &Manager::restart), kButton);
    kf::ui::button(panel, name + " levels", "Level select", Placement::at({0.5f, 0}, {120, 60}, {200, 54}),
                   bind(manager, &Manager::endGame), kButton);
}
}  // namespace

const kf::Prefab& makeUnitButtonTemplate(kf::Engine& engine) {
    kf::Prefab& prefab = engine.templates().add("unit button");
    kf::Object& root = prefab.root();
    if (!root.components().empty()) return prefab;
    Placement::sized({86, 86}).applyTo(root.add<kf::ui::RectTransform>());
    root.add<kf::ui::Image>();
    root.add<kf::ui::Button>();
    auto& outline = root.add<kf::ui::Outline>();
    outline.effectDistance = {4.0f, -4.0f};
    kf::ui::Text& caption = kf::ui::label(root, "Text", "", Placement::fill(2), 11, Alignment::LowerCenter,
                                          {0.05f, 0.05f, 0.05f, 1.0f});
    caption.bestFit = true;
    caption.minFontSize = 8;
    caption.maxFontSize = 12;
    return prefab;
}

void buildBattleHud(kf::Engine& engine, Manager& manager, CharacterManager& forces) {
    kf::Object& canvas = kf::ui::canvas(engine.scene(), "Canvas");
    gamePanel(canvas, manager, forces);
    missionPanel(canvas);
    endPanel(canvas, manager, "Game over panel", "Defeat", {1.0f, 0.35f, 0.3f, 1.0f});
    endPanel(canvas, manager, "Victory panel", "Victory!", {0.4f, 1.0f, 0.4f, 1.0f});
    startPanel(canvas, manager);
}

}  // namespace keepfall
