#include "content/frontend/MenuScenes.h"

#include "content/frontend/HudLook.h"
#include "content/frontend/MenuLook.h"
#include "frontend/camera/FitWidthToScreen.h"
#include "frontend/menus/BACKTOMENU.h"
#include "frontend/menus/ONOFFSELECT.h"
#include "frontend/menus/QuitOnEscapeOrBack.h"
#include "frontend/menus/SplashScreen.h"
#include "frontend/menus/SplashScreen1.h"
#include "frontend/menus/menuManager.h"
#include "frontend/menus/quitmenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {

using look::flatButton;

// Flat buttons at rest; a loading press swells them to (6.8, 0.001, 2.2).
constexpr glm::vec3 kWideButton{6.2f, 0.001f, 2.0f};
constexpr glm::vec3 kSmallButton{4.2f, 0.001f, 1.5f};
constexpr glm::vec3 kRateButton{6.0f, 0.001f, 1.8f};
constexpr glm::vec3 kMoreGamesButton{13.0f, 0.001f, 9.0f};

// Null when the engine has no clip library, so the menus must accept a missing tap sound.
kf::AudioClipPtr tapSound(kf::Engine& engine) {
    auto* clips = engine.service<kf::ClipLibrary>();
    return clips ? clips->get("tap") : nullptr;
}

// The menu component's object carries the audio source its tap sound plays through.
// A line at the bottom of the screen for the menu's short words to the player.
kf::Object& noticeLabel(kf::Scene& scene, const std::string& name) {
    // Creates a new canvas on each call, so call it once per scene. The text starts empty and
    // takes no visible space until a menu fills it. What is returned is the label's object, not
    // its Text.
    kf::Object& canvas = hud::canvas(scene, "Menu canvas");
    return kf::ui::label(canvas, name, "", kf::ui::Placement::at({0.5f, 0}, {0, 40}, {640, 44}), 26,
                         kf::ui::Alignment::MiddleCenter, look::kTitle)
        .object();
}

// Works for any component with a `menuTapSfx` member. The audio source goes on first so that it is
// already on the object when the menu is added. Fields such as `notice` are set by the caller
// afterwards, so the menu's constructor cannot rely on them.
template <typename Menu>
Menu& menuObject(kf::Engine& engine, const char* name) {
    kf::Object& o = engine.scene().create(name);
    o.add<kf::AudioSource>();
    Menu& menu = o.add<Menu>();
    menu.menuTapSfx = tapSound(engine);
    return menu;
}

void buildSplash(kf::Engine& engine, const kf::Prefab& music) {
    kf::Scene& scene = engine.scene();
    // On a tall screen a narrower board, as wide as the title.
    look::camera(scene, 6.0f).get<FitWidthToScreen>()->tallHalfWidth = 7.0f;
    look::board(scene, {24.0f, 13.0f}, glm::vec2(14.0f, 12.0f));
    look::title(scene, "KEEPFALL", {0.0f, 0.0f, 2.0f}, {16.0f, 3.0f}, 190);
    look::caption(scene, "Subtitle", "hold the castle", {0.0f, 0.0f, -0.2f}, {10.0f, 1.0f}, 56, look::kStone);
    kf::Object& spinner = scene.create("Loading spinner");
    spinner.transform().setPosition({0.0f, 0.1f, -3.0f});
    spinner.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    spinner.transform().setLocalScale({1.6f, 0.22f, 0.05f});  // a bar in the view plane, turning about z
    spinner.add<kf::MeshRenderer>().material().colour = look::kGold;
    kf::Object& splash = scene.create("Splash");
    splash.add<SplashScreen>();
    splash.add<SplashScreen1>().loadingspinner = &spinner;
    // Back on the splash goes to the menu at once (with the menu's advertisement request).
    splash.add<kf::AudioSource>();
    splash.add<BACKTOMENU>().menuTapSfx = tapSound(engine);
    look::advertising(scene);
    look::musicCreator(scene, music);
}

void buildMainMenu(kf::Engine& engine, const kf::Prefab& music) {
    kf::Scene& scene = engine.scene();
    // On a tall screen the board stands in a column, 13 wide: drawn half as
    // large again as the landscape row of buttons would allow.
    look::camera(scene, 6.0f).get<FitWidthToScreen>()->tallHalfWidth = 7.0f;
    look::board(scene, {24.0f, 13.0f}, glm::vec2(13.0f, 15.0f));
    look::title(scene, "KEEPFALL", {0.0f, 0.0f, 4.2f}, {14.0f, 2.2f}, 150);
    flatButton(scene, "MenuButton_01", "PLAY", {0.0f, 0.0f, 1.2f}, kWideButton, look::kPlay);
    flatButton(scene, "MenuButton_02", "Rate", {-7.2f, 0.0f, -2.4f}, kSmallButton, look::kGold);
    flatButton(scene, "MenuButton_03", "More games", {-2.4f, 0.0f, -2.4f}, kSmallButton, look::kGold);
    flatButton(scene, "MenuButton_05", "Privacy", {2.4f, 0.0f, -2.4f}, kSmallButton, look::kStone);
    flatButton(scene, "MenuButton_06", "Share", {7.2f, 0.0f, -2.4f}, kSmallButton, look::kGold);
    // Above the notice line, so a refused link or share leaves the hint readable.
    look::caption(scene, "Hint", "hold Back to leave", {0.0f, 0.0f, -4.1f}, {8.0f, 0.8f}, 40, look::kStone);
    const struct {
        const char* name;
        glm::vec3 at;
    } column[] = {{"Title", {0.0f, 0.0f, 5.6f}},          {"MenuButton_01", {0.0f, 0.0f, 2.6f}},
                  {"MenuButton_02", {-2.4f, 0.0f, -0.4f}}, {"MenuButton_03", {2.4f, 0.0f, -0.4f}},
                  {"MenuButton_05", {-2.4f, 0.0f, -2.8f}}, {"MenuButton_06", {2.4f, 0.0f, -2.8f}},
                  {"Hint", {0.0f, 0.0f, -5.2f}}};
    for (const auto& c : column) look::onTallScreen(scene, c.name, c.at);
    menuManager& menu = menuObject<menuManager>(engine, "Menu manager");
    menu.notice = &noticeLabel(scene, "Share notice");
    look::loadingOverlay(scene);
    look::advertising(scene);
    look::musicCreator(scene, music);
}

void buildQuitPanel(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    // On a tall screen the two columns stand one above the other.
    look::camera(scene, 9.0f).get<FitWidthToScreen>()->tallHalfWidth = 10.0f;
    look::board(scene, {34.0f, 19.0f}, glm::vec2(19.0f, 27.0f));
    look::title(scene, "Leave the castle?", {-8.5f, 0.0f, 6.6f}, {14.0f, 2.0f}, 110);
    flatButton(scene, "MenuButton_01", "Quit", {-8.5f, 0.0f, 2.8f}, kWideButton, look::kDanger);
    flatButton(scene, "MenuButton_02", "Back to menu", {-8.5f, 0.0f, -0.2f}, kWideButton, look::kPlay);
    flatButton(scene, "MenuButton_03", "Rate the game", {-8.5f, 0.0f, -3.2f}, kRateButton, look::kGold);
    flatButton(scene, "moregames", "More games", {7.0f, 0.0f, 0.0f}, kMoreGamesButton, look::kStone);
    const struct {
        const char* name;
        glm::vec3 at;
    } column[] = {{"Title", {0.0f, 0.0f, 11.0f}},        {"MenuButton_01", {0.0f, 0.0f, 7.4f}},
                  {"MenuButton_02", {0.0f, 0.0f, 4.4f}}, {"MenuButton_03", {0.0f, 0.0f, 1.4f}},
                  {"moregames", {0.0f, 0.0f, -6.0f}}};
    for (const auto& c : column) look::onTallScreen(scene, c.name, c.at);
    menuObject<quitmenu>(engine, "Quit menu").notice = &noticeLabel(scene, "Link notice");
    // Back pressed again on this panel quits.
    scene.create("Quit on back").add<QuitOnEscapeOrBack>();
    look::loadingOverlay(scene);
}

void buildModeChoice(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    // On a tall screen the two choices stand one above the other.
    look::camera(scene, 6.0f).get<FitWidthToScreen>()->tallHalfWidth = 7.0f;
    look::board(scene, {24.0f, 13.0f}, glm::vec2(13.0f, 11.0f));
    look::title(scene, "Choose your war", {0.0f, 0.0f, 3.8f}, {14.0f, 2.0f}, 110);
    flatButton(scene, "MenuButton_02", "Campaign", {-4.0f, 0.0f, 0.0f}, kWideButton, look::kPlay);
    flatButton(scene, "MenuButton_01", "Online duel", {4.0f, 0.0f, 0.0f}, kWideButton, look::kGold);
    look::onTallScreen(scene, "Title", {0.0f, 0.0f, 3.4f});
    look::onTallScreen(scene, "MenuButton_02", {0.0f, 0.0f, 0.4f});
    look::onTallScreen(scene, "MenuButton_01", {0.0f, 0.0f, -2.6f});
    menuObject<ONOFFSELECT>(engine, "Mode choice");
    look::loadingOverlay(scene);
}

}  // namespace

void registerSplashScene(kf::Engine& engine) {
    // The template is made now, not when the scene loads, so the clip library must already be
    // registered with the engine for the music to have a clip.
    const kf::Prefab& music = look::musicPlayerTemplate(engine);
    // The capture refers to the template itself, not to the local name, so it stays valid after
    // this function returns for as long as the engine keeps the template.
    engine.scenes().add("splash", [&music](kf::Engine& e) { buildSplash(e, music); });
}

void registerMenuScenes(kf::Engine& engine) {
    // Finds the same template if the splash was registered first and creates it otherwise, so the
    // two functions can be called in either order or alone.
    const kf::Prefab& music = look::musicPlayerTemplate(engine);
    engine.scenes().add("menu", [&music](kf::Engine& e) { buildMainMenu(e, music); });
    // These two builders take no music template, so they are registered directly without a
    // capture.
    engine.scenes().add("quit", buildQuitPanel);
    engine.scenes().add("modeselect", buildModeChoice);
}

}  // namespace keepfall
