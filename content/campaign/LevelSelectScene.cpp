#include "content/campaign/LevelSelectScene.h"

#include "content/MeshParts.h"

#include <string>

#include "campaign/MenuLevelLock.h"
#include "campaign/WonLevelMarks.h"
#include "campaign/levelselectmanager.h"
#include "content/frontend/HudLook.h"
#include "frontend/behaviours/ShownWith.h"
#include "content/frontend/MenuBackdrop.h"
#include "content/frontend/MenuLook.h"
#include "frontend/camera/FitWidthToScreen.h"
#include "frontend/menus/TileHover.h"
#include "frontend/nowLoading.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
using kf::ui::Placement;

constexpr int kPages = 3;
constexpr int kLevelsPerPage = 25;
constexpr int kColumns = 5;

// The view: a camera high above the board, looking straight down; screen up is +z.
constexpr float kCameraHeight = 22.0f;  // the whole board shows down to a 4:3 screen
constexpr float kButtonHeight = 0.2f;  // the buttons' surface
constexpr float kLabelHeight = 0.25f;  // numbers just above it
constexpr float kCoverHeight = 0.32f;  // covers nearer the camera, so they take the taps

// Level buttons in a 5 by 5 grid; the press feedback makes one a little larger.
constexpr glm::vec3 kLevelButtonScale{4.2f, 0.001f, 2.0f};
constexpr glm::vec3 kCoverScale{4.5f, 0.001f, 2.3f};
constexpr float kColumnStep = 5.6f, kRowStep = 2.8f, kTopRow = 5.0f;
constexpr float kPageRow = -8.4f, kPageStep = 7.0f;
constexpr glm::vec3 kDuelPosition{10.5f, kButtonHeight, 8.6f};
constexpr glm::vec3 kHeadingPosition{0.0f, kLabelHeight, 7.75f};
constexpr glm::vec3 kTitlePosition{0.0f, kLabelHeight, 9.0f};

const glm::vec4 kButtonColour{0.93f, 0.72f, 0.28f, 1.0f};
const glm::vec4 kPageColour{0.2f, 0.38f, 0.62f, 1.0f};  // deep blue, so white captions read under the lights
const glm::vec4 kDuelColour{0.84f, 0.3f, 0.26f, 1.0f};
const glm::vec4 kCoverColour{0.36f, 0.37f, 0.42f, 1.0f};
const glm::vec4 kDarkText{0.24f, 0.14f, 0.05f, 1.0f};
const glm::vec4 kLightText{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kHeadingText{1.0f, 0.9f, 0.6f, 1.0f};
const glm::vec4 kCoverText{0.85f, 0.86f, 0.9f, 1.0f};
const glm::vec4 kPadlock{0.95f, 0.8f, 0.35f, 1.0f};
const glm::vec4 kWonColour{0.45f, 0.85f, 0.45f, 1.0f};
// A won level's tab in the top right corner of its button.
constexpr glm::vec3 kWonMarkOffset{1.25f, 0.02f, 0.62f};
constexpr glm::vec3 kWonMarkScale{1.5f, 0.001f, 0.6f};

// World-space boards are drawn at this many world units per canvas unit.
constexpr float kBoardScale = 0.04f;


// A flat board of interface in the world, `size` world units, lying above `parent`.
kf::Object& board(kf::Object& parent, const std::string& name, glm::vec2 size, float height) {
    kf::Object& o = kf::ui::worldCanvas(parent, name, size / kBoardScale).object();
    o.transform().setLocalPosition({0.0f, height, 0.0f});
    o.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    o.transform().setLocalScale(glm::vec3(kBoardScale));
    return o;
}

void caption(kf::Object& parent, const std::string& text, glm::vec2 size, int fontSize, glm::vec4 colour,
             float height = kLabelHeight - kButtonHeight) {
    kf::Object& b = board(parent, "Caption", size, height);
    kf::ui::label(b, "Text", text, Placement::fill(), fontSize, kf::ui::Alignment::MiddleCenter, colour)
        .style = kf::ui::Text::Style::Bold;
}

// A flat tap button: a thin box with a collider, recognised by its name, under
// a holder that carries its caption so that the press feedback scales the button alone.
kf::Object& tapButton(kf::Scene& scene, kf::Object* parent, const std::string& name, glm::vec3 position,
                      glm::vec3 scale, glm::vec4 colour, const std::string& text, int fontSize, glm::vec4 textColour) {
    kf::Object& holder = scene.create(name + " holder", parent);
    holder.transform().setLocalPosition(position);
    kf::Object& button = scene.create(name, &holder);
    button.transform().setLocalScale(scale);
    paintMesh(button, kf::MeshRenderer::Shape::Box, colour);
    button.add<kf::BoxCollider>();
    button.add<TileHover>();
    look::bevelTile(button, colour);
    look::tileShadow(scene, &holder, name + " shadow", glm::vec3(0.0f), scale, 0.12f);
    caption(holder, text, {scale.x, scale.z}, fontSize, textColour);
    return button;
}

glm::vec3 levelPosition(int indexOnPage) {
    const int column = indexOnPage % kColumns, row = indexOnPage / kColumns;
    return {(float(column) - float(kColumns - 1) / 2.0f) * kColumnStep, kButtonHeight, kTopRow - float(row) * kRowStep};
}

// A dark cover with a padlock over a locked level's button. Its name matches
// no tap, so a tap on it does nothing.
kf::Object& lockCover(kf::Scene& scene, kf::Object& page, int level, glm::vec3 buttonPosition) {
    kf::Object& cover = scene.create("Lock " + std::to_string(level), &page);
    cover.transform().setLocalPosition({buttonPosition.x, kCoverHeight, buttonPosition.z});
    kf::Object& slab = scene.create("Cover", &cover);
    slab.transform().setLocalScale(kCoverScale);
    paintMesh(slab, kf::MeshRenderer::Shape::Box, kCoverColour, "stone");
    cover.add<kf::BoxCollider>().size = kCoverScale;
    kf::Object& icon = board(cover, "Padlock", {1.5f, 1.5f}, 0.02f);
    kf::ui::image(icon, "Shackle", Placement::at({0.5f, 1.0f}, {0.0f, -1.0f}, {22.0f, 22.0f}), kPadlock, "ring");
    kf::ui::image(icon, "Body", Placement::at({0.5f, 0.0f}, {0.0f, 1.0f}, {32.0f, 22.0f}), kPadlock, "rounded");
    // The level's number stays readable in the corner.
    kf::Object& number = board(cover, "Number", {kCoverScale.x, kCoverScale.z}, 0.02f);
    kf::ui::label(number, "Text", std::to_string(level), Placement::at({0.0f, 1.0f}, {14.0f, -12.0f}, {26.0f, 20.0f}),
                  16, kf::ui::Alignment::MiddleCenter, kCoverText);
    return cover;
}

void addCamera(kf::Scene& scene) {
    kf::Object& o = scene.create("Main Camera");
    o.transform().setPosition({0.0f, kCameraHeight, 0.0f});
    o.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& camera = o.add<kf::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 55.0f;
    // The board and its buttons stay in view on a narrow or tall window.
    auto& fit = o.add<FitWidthToScreen>();
    fit.halfWidth = 15.5f;
    fit.distance = kCameraHeight;
    // Over the battlefield behind the menus, which lies far below: this camera sees the board alone.
    camera.clearColour = false;
    camera.farClip = kCameraHeight * 2.0f;
    look::menuBackdrop(scene, camera.depth - 1);
    kf::Object& sun = scene.create("Sun");
    sun.transform().setEulerAngles({60.0f, 30.0f, 0.0f});
    sun.add<kf::Light>().intensity = 1.1f;
}

// The board under the buttons: dark glass over the battlefield, as on the other menus.
void addBoard(kf::Scene& scene) {
    kf::Object& table = scene.create("Board");
    table.transform().setPosition({0.0f, 0.05f, -0.6f});
    table.transform().setLocalScale({29.0f, 0.1f, 15.6f});
    paintMesh(table, kf::MeshRenderer::Shape::Box, look::kBoard).castShadows = false;
}

// A gold tab with "WON" in the corner of a level's button, shown once the level is won.
kf::Object& wonMark(kf::Scene& scene, kf::Object& holder) {
    kf::Object& mark = scene.create("Won mark", &holder);
    mark.transform().setLocalPosition(kWonMarkOffset);
    kf::Object& tab = scene.create("Tab", &mark);
    tab.transform().setLocalScale(kWonMarkScale);
    paintMesh(tab, kf::MeshRenderer::Shape::Box, kWonColour);
    caption(mark, "WON", {kWonMarkScale.x, kWonMarkScale.z}, 12, kDarkText);
    mark.setActive(false);
    return mark;
}

// A bright bar under the page button of the page that shows.
void markCurrentPage(kf::Scene& scene, kf::Object& holder, const kf::ObjectRef& page) {
    kf::Object& bar = scene.create("Current page mark", &holder);
    bar.transform().setLocalPosition({0.0f, 0.0f, -0.75f});
    bar.transform().setLocalScale({4.0f, 0.02f, 0.18f});
    paintMesh(bar, kf::MeshRenderer::Shape::Box, kWonColour);
    auto& mark = holder.add<ShownWith>();
    mark.marker = &bar;
    mark.watched = page;
}

void addPages(kf::Scene& scene, levelselectmanager& select, MenuLevelLock& locks, WonLevelMarks& won) {
    kf::ObjectRef* pages[kPages] = {&select.Buttons1, &select.Buttons2, &select.Buttons3};
    for (int p = 0; p < kPages; ++p) {
        kf::Object& page = scene.create("Buttons" + std::to_string(p + 1));
        *pages[p] = &page;
        for (int i = 0; i < kLevelsPerPage; ++i) {
            const int level = p * kLevelsPerPage + i + 1;
            const glm::vec3 at = levelPosition(i);
            kf::Object& button = tapButton(scene, &page, levelselectmanager::buttonName(level), at, kLevelButtonScale,
                                           kButtonColour, std::to_string(level), 36, kDarkText);
            won.marks.push_back(&wonMark(scene, *button.transform().parent()));
            if (level > 1) locks.cover(level) = &lockCover(scene, page, level, at);
        }
        // The page's own heading shows and hides with it.
        kf::Object& heading = scene.create("Heading", &page);
        heading.transform().setLocalPosition(kHeadingPosition);
        caption(heading, "LEVELS " + std::to_string(p * kLevelsPerPage + 1) + " - " +
                             std::to_string((p + 1) * kLevelsPerPage),
                {10.0f, 1.0f}, 18, kHeadingText, 0.0f);
        page.setActive(p == 0);  // the first page shows first
    }
    for (int p = 0; p < kPages; ++p) {
        kf::Object& button = tapButton(scene, nullptr, "Page" + std::to_string(p + 1),
                                       {(float(p) - 1.0f) * kPageStep, kButtonHeight, kPageRow},
                                       levelselectmanager::kPageScale, kPageColour, "PAGE " + std::to_string(p + 1), 18,
                                       kLightText);
        markCurrentPage(scene, *button.transform().parent(), *pages[p]);
    }
    tapButton(scene, nullptr, "multiplayer", kDuelPosition, kLevelButtonScale, kDuelColour, "DUEL", 32, kLightText);
}

void addTitle(kf::Scene& scene) {
    kf::Object& title = scene.create("Title");
    title.transform().setPosition(kTitlePosition);
    caption(title, "SELECT LEVEL", {16.0f, 1.6f}, 32, kLightText, 0.0f);
    kf::Object& canvas = hud::canvas(scene, "Canvas");
    kf::ui::label(canvas, "Hint", "Win a level to open the next one.   Esc: main menu",
                  Placement::at({0.0f, 0.0f}, {330.0f, 22.0f}, {640.0f, 30.0f}), 16, kf::ui::Alignment::MiddleLeft,
                  {1.0f, 1.0f, 1.0f, 0.75f});
}

// Fades in over the whole view while the next scene is loading.
void addLoadingOverlay(kf::Scene& scene) {
    kf::Object& o = scene.create("Loading");
    o.transform().setLocalScale({60.0f, 0.01f, 40.0f});
    paintMesh(o, kf::MeshRenderer::Shape::Box, {0.04f, 0.04f, 0.06f, 0.0f}).castShadows = false;
    o.add<nowLoading>();
    hud::loadingIndicator(scene);
}
}  // namespace

void buildLevelSelect(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    addCamera(scene);
    addBoard(scene);
    kf::Object& manager = scene.create("Level select");
    manager.add<kf::AudioSource>();
    auto& select = manager.add<levelselectmanager>();
    if (auto* clips = engine.service<kf::ClipLibrary>()) select.menuTapSfx = clips->get("tap");
    auto& locks = scene.create("Level locks").add<MenuLevelLock>();
    addPages(scene, select, locks, scene.create("Won levels").add<WonLevelMarks>());
    addTitle(scene);
    addLoadingOverlay(scene);
}

void registerLevelSelectScene(kf::Engine& engine) { engine.scenes().add("levelselect", buildLevelSelect); }

}  // namespace keepfall
