/*
 * Adds the player's controls to a battle scene: the pause menu, the settings panel, the camera's
 * movement and limits, frame statistics and, on a touch screen, the touch buttons and stick. Each
 * part creates its widgets, puts a component beside them and links the two: clicks and value
 * changes call the component's methods, and its fields keep the widgets. Settings is the hub of
 * the largest part, with four sub-panels built row by row and tabs that find them by name. The
 * scene's camera, unit shop and start panel are looked up while building, so they have to exist
 * beforehand.
 */
#include "content/frontend/BattleFrontEnd.h"

#include <functional>
#include <string>
#include <vector>

#include "battle/Manager.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/SelectionControls.h"
#include "frontend/FrameStats.h"
#include "frontend/behaviours/ShownWith.h"
#include "battle/ArrowButton.h"
#include "frontend/camera/CamController.h"
#include "frontend/camera/CameraBehaviors.h"
#include "frontend/camera/CameraBorderRestrict.h"
#include "frontend/camera/CameraZoom.h"
#include "frontend/camera/Joystick.h"
#include "battle/Mobile.h"
#include "frontend/camera/camrotate.h"
#include "frontend/menus/BackClosesPanel.h"
#include "frontend/menus/Timestop.h"
#include "battle/levelmenu.h"
#include "frontend/settings/Settings.h"
#include "frontend/settings/SliderValue.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {

using kf::ui::Alignment;
using kf::ui::Placement;

// The base order for the three canvases made here: touch controls at 10, the pause menu at 11 and
// the settings at 12, so each lies over the one before.
constexpr int kAboveBattleHud = 10;

// The camera's rectangle over the battlefield (world x and z), around where
// the battle camera starts: the whole field in view.
constexpr float kCameraLeft = -50.0f, kCameraRight = 50.0f;
constexpr float kCameraNear = -110.0f, kCameraFar = -70.0f;
constexpr float kZoomNearest = 40.0f;  // world units from the camera to the ground ahead

// ---- Pause menu ----

void pauseMenu(kf::Scene& scene, kf::Object& canvas) {
    kf::Object& panel = hud::modal(canvas, "Pause panel", {420, 380});
    // The panel is the modal's inner card; its parent is what is shown and hidden, and the
    // Timestop goes on and off with it.
    kf::Object& backdrop = *panel.transform().parent();
    // While the pause panel is up the battle stays still, whatever else touches the time scale.
    backdrop.add<Timestop>();
    // The component sits on an object of its own, outside the backdrop, so it stays active while
    // the pause panel is hidden.
    auto& menu = scene.create("Pause menu").add<levelmenu>();
    menu.pausemenu = &backdrop;
    hud::label(panel, "Pause title", "Paused", Placement::at({0.5f, 1}, {0, -20}, {300, 56}), 40, Alignment::MiddleCenter,
               hud::kTitle);
    // The name identifies the button's object and the caption is what the player reads; they
    // differ for NextLevel and Home.
    const struct {
        const char* name;
        const char* caption;
        void (levelmenu::*op)();
    } buttons[] = {{"Continue", "Continue", &levelmenu::gameContinue},
                   {"Replay", "Replay", &levelmenu::replay},
                   {"NextLevel", "Level select", &levelmenu::nextlevel},
                   {"Home", "Main menu", &levelmenu::home}};
    // Distance down from the panel's top: 90, 154, 218 and 282. Steps of 64 leave 14 between
    // buttons 50 high.
    float y = 90.0f;
    for (const auto& b : buttons) {
        hud::button(panel, b.name, b.caption, Placement::at({0.5f, 1}, {0, -y}, {240, 50}), hud::bind(menu, b.op));
        y += 64.0f;
    }
    backdrop.setActive(false);
}

// ---- Settings panel ----

struct Row {
    kf::Object& panel;
    // The row being filled. caption() and widget() both read it, so it may rise only after
    // everything in the row is placed, or label and widget end up on different lines.
    int index = 0;
    // The next row's placement, label on the left, widget on the right.
    Placement widget() {
        // Rows lie 46 apart and are 34 high, so 12 stays free between them. Row 3, for example,
        // sits 40 + 3 * 46 = 178 below the top.
        return Placement::at({0.5f, 1}, {110, -40.0f - 46.0f * float(index)}, {260, 34});
    }
    void caption(const std::string& text) {
        hud::label(panel, text + " label", text, Placement::at({0.5f, 1}, {-150, -40.0f - 46.0f * float(index)}, {240, 34}),
                   18, Alignment::MiddleRight);
    }
};

// Adds a captioned dropdown in the current row and moves on to the next. The chosen option's
// position, counted from 0, is passed to op, so the order of the options has to match what that
// Settings method expects.
kf::ObjectRef dropdownRow(Row& row, const std::string& name, const std::string& text, std::vector<std::string> options,
                          Settings& settings, void (Settings::*op)(int)) {
    row.caption(text);
    kf::ui::Dropdown& d = kf::ui::dropdown(row.panel, name, row.widget(), std::move(options));
    d.object().get<kf::ui::Image>()->sprite = "rounded";
    // The reference is looked up on each change, so a widget that outlives the Settings component
    // calls nothing.
    d.onValueChanged.add([ref = kf::Ref<Settings>(&settings), op](int i) {
        if (Settings* s = ref.get()) (s->*op)(i);
    });
    ++row.index;
    return &d.object();
}

// Adds a caption, a slider and its value display in the current row, then moves on. Unlike a
// dropdown's, op gets no value: the handler drops the number, and the returned reference, stored
// in Settings, is the way back to the slider.
kf::Ref<kf::ui::Slider> sliderRow(Row& row, const std::string& name, const std::string& text, float min, float max,
                                  float value, Settings& settings, void (Settings::*op)()) {
    row.caption(text);
    kf::ui::Slider& s = kf::ui::slider(row.panel, name, row.widget(), min, max, value);
    // The value beside the slider.
    kf::ui::Text& shown = hud::label(row.panel, name + " value", "",
                                     Placement::at({0.5f, 1}, {290, -40.0f - 46.0f * float(row.index)}, {80, 34}), 18,
                                     Alignment::MiddleLeft);
    shown.object().add<SliderValue>().slider = &s;
    // Attached after the slider has its starting value, so creating the row does not call op.
    s.onValueChanged.add([ref = kf::Ref<Settings>(&settings), op](float) {
        if (Settings* c = ref.get()) (c->*op)();
    });
    ++row.index;
    return &s;
}

// The name must be a tab's name followed by " panel", because tabs() finds the sub-panel that way.
// The margin of 60 leaves room for the tabs above and the Close button below.
kf::Object& subPanel(kf::Object& content, const std::string& name) {
    return kf::ui::element(content, name, Placement::fill(60));
}

void generalPanel(kf::Engine& engine, kf::Object& content, Settings& s) {
    Row row{subPanel(content, "General panel")};
    std::vector<std::string> presets;
    // Without a QualitySettings service the list stays empty; the dropdown is still built, so the
    // rows below keep their places.
    if (const auto* q = engine.service<kf::QualitySettings>()) presets = q->names();
    s.qualityDropdown = dropdownRow(row, "Quality dropdown", "Quality", presets, s, &Settings::SetQuality);
    // SetQuality and the others get positions, not the amounts shown: "4x" here arrives as 2 and
    // "8x" as 3.
    s.antiAliasingDropdown =
        dropdownRow(row, "Anti-aliasing dropdown", "Anti-aliasing", {"Off", "2x", "4x", "8x"}, s, &Settings::AntiAliasing);
    s.VsyncDropdown = dropdownRow(row, "Vsync dropdown", "Vertical sync", {"Off", "Every refresh", "Every second refresh"},
                                  s, &Settings::VSync);
    s.textureQualityDropdown = dropdownRow(row, "Texture dropdown", "Textures", {"Full", "Half", "Quarter", "Eighth"}, s,
                                           &Settings::TextureQuality);
    s.blendWeightsDropdown =
        dropdownRow(row, "Blend weights dropdown", "Skin weights", {"1 bone", "2 bones", "4 bones"}, s, &Settings::SetBlendWeights);
    s.anisotropicFilteringDropdown = dropdownRow(row, "Anisotropic dropdown", "Anisotropic filtering",
                                                 {"Off", "Per texture", "Forced on"}, s, &Settings::SetAnisotropicFiltering);
    s.shadowDistanceSlider =
        sliderRow(row, "Shadow distance slider", "Shadow distance", 10.0f, 150.0f, 40.0f, s, &Settings::SetShadowDistance);
    s.shadowCascadesDropdown =
        dropdownRow(row, "Shadow cascades dropdown", "Shadow cascades", {"None", "Two", "Four"}, s, &Settings::SetShadowCascades);
    s.shadowProjectionDropdown = dropdownRow(row, "Shadow projection dropdown", "Shadow projection",
                                             {"Close fit", "Stable fit"}, s, &Settings::SetShadowProjection);
}

void musicPanel(kf::Object& content, Settings& s) {
    Row row{subPanel(content, "Music panel")};
    s.volumeSlider = sliderRow(row, "Volume slider", "Volume", 0.0f, 1.0f, 1.0f, s, &Settings::SetVolume);
    // sliderRow has already moved on, so widget() gives row 1, 40 + 46 = 86 below the top. The
    // button needs no caption and is the last row, so the index stays.
    hud::button(row.panel, "MuteButton", "Mute", row.widget(), hud::bind(s, &Settings::Mute));
}

void lightingPanel(kf::Object& content, Settings& s) {
    Row row{subPanel(content, "Lighting panel")};
    s.brightnessSlider = sliderRow(row, "Brightness slider", "Brightness", 0.1f, 1.0f, 0.4f, s, &Settings::SetAmbientLight);
}

// Whether a blast shakes the camera.
void cameraShakeRow(Row& row, Settings& s) {
    row.caption("Camera shake");
    kf::ui::Toggle& t = kf::ui::toggle(row.panel, "Camera shake toggle", "On blasts", row.widget(), true);
    // The toggle's own caption is dark ink, made for light panels.
    if (auto* caption = t.object().findChild("Label")->get<kf::ui::Text>()) caption->colour = hud::kText;
    // As with the sliders, the toggle is already on when the handler is added, so building the row
    // does not call SetCameraShake.
    t.onValueChanged.add([ref = kf::Ref<Settings>(&s)](bool on) {
        if (Settings* settings = ref.get()) settings->SetCameraShake(on);
    });
    s.cameraShakeToggle = &t;
    ++row.index;
}

void cameraPanel(kf::Object& content, Settings& s) {
    Row row{subPanel(content, "Camera panel")};
    // The move speed never reaches 0: a stored 0 means no settings were ever stored.
    s.camMoveSpeedSlider = sliderRow(row, "Camera move speed slider", "Move speed", 5.0f, 80.0f, 30.0f, s, &Settings::SetCamMoveSpeed);
    s.camZoomSpeedSlider = sliderRow(row, "Camera zoom speed slider", "Zoom speed", 1.0f, 20.0f, 5.0f, s, &Settings::SetCamZoomSpeed);
    s.camMouseSensitivitySlider = sliderRow(row, "Camera sensitivity slider", "Mouse sensitivity", 0.1f, 10.0f, 2.0f, s,
                                            &Settings::SetCamMouseSensitivity);
    s.camClampAngleSlider =
        sliderRow(row, "Camera clamp angle slider", "Clamp angle", 10.0f, 90.0f, 80.0f, s, &Settings::SetCamClampAngle);
    cameraShakeRow(row, s);
}

// Has to run after the four sub-panels are built, since each tab looks its own up under the
// content.
void tabs(kf::Object& content, Settings& s) {
    const struct {
        const char* name;
        void (Settings::*op)();
    } entries[] = {{"General", &Settings::GeneralPanelActive},
                   {"Music", &Settings::MusicPanelActive},
                   {"Lighting", &Settings::LightningPanelActive},
                   {"Camera", &Settings::CameraPanelActive}};
    // Centres at -240, -80, 80 and 240: even about the middle, with 10 between tabs 150 wide.
    float x = -240.0f;
    for (const auto& e : entries) {
        kf::ui::Button& tab = hud::button(content, std::string(e.name) + "Tab", e.name,
                                          Placement::at({0.5f, 1}, {x, -28}, {150, 36}), hud::bind(s, e.op), hud::kQuiet);
        // A gold bar under the tab whose sub-panel shows.
        kf::ui::Image& bar = kf::ui::image(tab.object(), "Tab mark", Placement::at({0.5f, 0}, {0, -8}, {130, 5}), hud::kGold);
        // The bar is decoration and must not take clicks meant for the tab.
        bar.raycastTarget = false;
        auto& mark = tab.object().add<ShownWith>();
        mark.marker = &bar.object();
        // Found by the composed name: the entry "Music" watches "Music panel". Renaming one
        // without the other breaks the link.
        mark.watched = content.findDescendant(std::string(e.name) + " panel");
        x += 160.0f;
    }
}

void settingsPanel(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    // The player forces parent their drag preview to this canvas. It draws over
    // the pause panel, since the settings open from there too.
    kf::Object& canvas = hud::canvas(scene, "Settings canvas", kAboveBattleHud + 2);
    // On the canvas rather than the content, so the component stays active while the panel is
    // closed and can open it again.
    Settings& s = canvas.add<Settings>();
    // Looked up once, here, so a unit shop created later would not be found.
    s.UnitShop = scene.find("Unit shop");
    // Larger than the start panel's card, which it covers when opened from there.
    kf::Object& content = hud::modal(canvas, "Settings menu content", {920, 690});
    generalPanel(engine, content, s);
    musicPanel(content, s);
    lightingPanel(content, s);
    cameraPanel(content, s);
    tabs(content, s);
    // Closing from the start panel keeps the battle waiting; during the battle it resumes.
    kf::ui::Button& close = hud::button(content, "CloseSettings", "Close", Placement::at({0.5f, 0}, {0, 34}, {180, 44}), [ref = kf::Ref<Settings>(&s)] {
        Settings* settings = ref.get();
        if (!settings) return;
        // Asked at each click, because the answer changes once the battle begins. A start menu
        // that is missing or hidden counts as a running battle and takes the second branch.
        const kf::Object* start = Manager::StartMenu(settings->engine()).get();
        if (start && start->activeInHierarchy()) settings->closeSettingsStartMenu();
        else settings->closeSettingsMenu();
    });
    content.transform().parent()->add<BackClosesPanel>().closeButton = &close.object();
    // Under the enemy's strength in the top right corner, clear of the start panel's card.
    hud::button(canvas, "SettingsButton", "Settings", Placement::at({1, 1}, {-16, -58}, {116, 32}),
                hud::bind(s, &Settings::openSettingsMenu), hud::kQuiet);
    // A scene without a start panel just goes without this second button; the one in the corner is
    // always made.
    if (kf::Object* start = scene.find("Start panel"))
        hud::button(*start, "StartSettingsButton", "Settings", Placement::centered({200, 44}, {0, -150}),
                    hud::bind(s, &Settings::openSettingsMenu), hud::kQuiet);
}

// ---- Camera ----

kf::Object& borderMarker(kf::Scene& scene, const std::string& name, glm::vec3 at) {
    // Only one coordinate of a marker's position carries a limit: x for X1 and X2, z for Z1 and
    // Z2. The others stay 0.
    kf::Object& marker = scene.create(name);
    marker.transform().setPosition(at);
    return marker;
}

void cameraController(kf::Scene& scene) {
    // Without a main camera there is nothing to steer, and the other parts of the front end are
    // still built.
    kf::Camera* camera = kf::Camera::main(scene);
    if (!camera) return;
    kf::Object& o = camera->object();
    o.add<CamController>();
    auto& border = o.add<CameraBorderRestrict>();
    // The border markers and the pan bounds below use the same four constants; if they differed,
    // the two components would hold the camera to different rectangles.
    border.X1 = &borderMarker(scene, "Camera border X1", {kCameraLeft, 0.0f, 0.0f});
    border.X2 = &borderMarker(scene, "Camera border X2", {kCameraRight, 0.0f, 0.0f});
    border.Z1 = &borderMarker(scene, "Camera border Z1", {0.0f, 0.0f, kCameraNear});
    border.Z2 = &borderMarker(scene, "Camera border Z2", {0.0f, 0.0f, kCameraFar});
    auto& pan = o.add<CameraBehaviors>();
    pan.maxSpeed = 0.6f;
    pan.BoundLeft = kCameraLeft;
    pan.BoundRight = kCameraRight;
    pan.BoundTop = kCameraNear;
    pan.BoundBottom = kCameraFar;
    // From where the battle starts, the whole field in view, down to a few ranks of units.
    auto& zoom = o.add<CameraZoom>();
    // Read while the camera still stands at its start, so this must come before anything moves it.
    // When distance() has no value, the component's own default for farthest stays.
    zoom.farthest = zoom.distance().value_or(zoom.farthest);
    zoom.nearest = kZoomNearest;
}

// ---- Touch layout ----

// The touch controls lie over the field, so they are see-through; the arrow
// pad sits on the left above the unit buttons, the mode switches beside the
// selection button, the stick on the right above the bomb.
const glm::vec4 kTouchButton{hud::kButton.r, hud::kButton.g, hud::kButton.b, 0.8f};
// The arrows are placed from this point: left at x 72 - 62 = 10, right at 134, up at y 312 and
// down at 188. With buttons 56 wide, 6 stays free between neighbours.
constexpr glm::vec2 kArrowPad{72.0f, 250.0f};  // the bottom left of the pad's middle

void arrowButton(kf::Object& group, Mobile& controls, const std::string& direction, const std::string& caption,
                 glm::vec2 offset) {
    // The click handler is left empty: the ArrowButton component added below works with the
    // direction and the controls instead.
    kf::ui::Button& b = hud::button(group, "Camera " + direction + " button", caption,
                                    Placement::at({0, 0}, kArrowPad + offset, {56, 56}), {}, kTouchButton);
    auto& arrow = b.object().add<ArrowButton>();
    arrow.direction = direction;
    arrow.controls = &controls;
}

void joystick(kf::Object& group) {
    kf::Object& base = kf::ui::image(group, "Joystick", Placement::at({1, 0}, {-20, 230}, {140, 140}), {1, 1, 1, 0.3f},
                                     "circle")
                           .object();
    Joystick& stick = base.add<Joystick>();
    stick.radius = 56.0f;
    kf::ui::Image& knob = kf::ui::image(base, "Joystick knob", Placement::centered({60, 60}), {1, 1, 1, 0.8f}, "circle");
    // A touch on the knob has to reach the base under it, which carries the Joystick.
    knob.raycastTarget = false;
    stick.knob = &knob.object();
}

void touchLayout(kf::Scene& scene) {
    kf::Object& mobileObject = scene.create(Mobile::kObjectName);
    Mobile& controls = mobileObject.add<Mobile>();
    // The caption tells the tap switch's state; the picture stays the button's own.
    controls.moveUnits = "rounded";
    controls.selectUnits = "rounded";
    kf::Object& canvas = hud::canvas(scene, "Touch canvas", kAboveBattleHud);
    kf::Object& group = kf::ui::element(canvas, "Buttons", Placement::fill());
    arrowButton(group, controls, "left", "<", {-62, 0});
    arrowButton(group, controls, "right", ">", {62, 0});
    arrowButton(group, controls, "up", "^", {0, 62});
    arrowButton(group, controls, "down", "v", {0, -62});
    // With the selection button, on its right: the tap switch and the deploy
    // switch, which the controls tint themselves.
    hud::tapSwitch(group, MobileFlags::selectionModeMove(scene.engine()), hud::bind(controls, &Mobile::switchSelectionMode),
                   Placement::at({0, 0}, {374, 142}, {150, 36}));
    hud::button(group, "Deploy units button", hud::kDeployCaption, Placement::at({0, 0}, {534, 142}, {150, 36}),
                hud::bind(controls, &Mobile::toggleDeployMode), glm::vec4(1.0f));
    // Its x is 72 - 22 = 50 and it is 100 wide, so its middle is at 100, the same as the pad's: 72
    // + 28.
    kf::ui::Button& rotate = hud::button(group, "Rotate camera button", "Turn",
                                         Placement::at({0, 0}, kArrowPad + glm::vec2(-22, 130), {100, 36}), {}, kTouchButton);
    // The button is made without a handler because camrotate lives on the button's own object and
    // can be bound only once that exists.
    camrotate& turn = rotate.object().add<camrotate>();
    rotate.onClick.add(hud::bind(turn, &camrotate::camrotation));
    joystick(group);
}

}  // namespace

// Call it once the battle's own objects are in the scene: the camera, the unit shop and the start
// panel are found, not created, here.
void buildBattleFrontEnd(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    kf::Object& canvas = hud::canvas(scene, "Front end canvas", kAboveBattleHud + 1);
    pauseMenu(scene, canvas);
    settingsPanel(engine);
    cameraController(scene);
    scene.create("Frame stats").add<FrameStats>();
    // Decided once, while building; without a touch screen the Mobile object is not created
    // either.
    if (engine.screen().touchScreen) touchLayout(scene);
}

}  // namespace keepfall
