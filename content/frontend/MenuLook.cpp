/*
 * Builds the menu scenes from flat tiles lying in the world's horizontal plane, seen from above by
 * an orthographic camera. Height therefore decides what covers what: shadows and rims lie below a
 * tile, bevels and captions above it. Captions are world-space canvases turned to face up, and
 * flatButton combines all of these pieces into one button. The music functions work as a pair:
 * musicPlayerTemplate registers a prefab with the engine, and musicCreator places an object that
 * points to it.
 */
#include "content/frontend/MenuLook.h"

#include "frontend/ads/ReklamScript.h"
#include "frontend/music/MusicLoop.h"
#include "frontend/music/musicPlayer.h"
#include "frontend/music/musicPlayerAlwaysAlive.h"
#include "frontend/nowLoading.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "content/frontend/HudLook.h"
#include "content/frontend/MenuBackdrop.h"
#include "frontend/camera/FitWidthToScreen.h"
#include "frontend/menus/TileHover.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace keepfall::look {

namespace {

constexpr float kCameraHeight = 10.0f;
// Text is laid out in these finer units and scaled back down, so font sizes can be whole numbers
// well above 1.
constexpr float kCanvasUnitsPerWorldUnit = 100.0f;
constexpr int kMusicRate = 22050;
// Looking straight down: forward is world -y, screen up is world +z.
const glm::vec3 kFacingUp{90.0f, 0.0f, 0.0f};

kf::MeshRenderer& tile(kf::Object& o, glm::vec4 colour) {
    auto& mesh = o.add<kf::MeshRenderer>();
    mesh.material().colour = colour;
    mesh.castShadows = false;
    return mesh;
}

}  // namespace

kf::Object& camera(kf::Scene& scene, float halfHeight, int depth) {
    kf::Object& o = scene.create("Main Camera");
    o.transform().setPosition({0.0f, kCameraHeight, 0.0f});
    o.transform().setEulerAngles(kFacingUp);
    auto& cam = o.add<kf::Camera>();
    cam.isMain = true;
    cam.orthographic = true;
    // This is half the visible height: a value of 5 shows 10 world units from top to bottom.
    cam.orthographicSize = halfHeight;
    // Framed for a 16:9 screen: a narrower one widens the view to keep the board's width.
    o.add<FitWidthToScreen>().halfWidth = halfHeight * 16.0f / 9.0f;
    cam.nearClip = 0.1f;
    // From a height of 10 the view ends at y -20, far above the backdrop at -400, so this camera
    // doesn't draw the battlefield a second time.
    cam.farClip = 30.0f;
    cam.background = {0.03f, 0.04f, 0.07f, 1.0f};
    cam.depth = depth;
    // The backdrop's camera has already drawn at the depth just below, and clearing the colour
    // here would wipe it out.
    cam.clearColour = false;
    menuBackdrop(scene, depth - 1);
    kf::Object& sun = scene.create("Menu light");
    sun.transform().setEulerAngles({60.0f, -30.0f, 0.0f});
    sun.add<kf::Light>().intensity = 0.8f;
    return o;
}

void board(kf::Scene& scene, glm::vec2 size) {
    kf::Object& b = scene.create("Board");
    // With a thickness of 0.2 the top face lies at -0.2, which leaves room for rims and shadows
    // under tiles placed near y 0.
    b.transform().setPosition({0.0f, -0.3f, 0.0f});
    b.transform().setLocalScale({size.x, 0.2f, size.y});
    tile(b, kBoard);
    // Battlements along the top and bottom edges.
    const int merlons = int(size.x / 2.0f);
    // There is one battlement for every 2 units of width, centred in its stretch: a width of 16
    // gives eight, at x -7, -5 and so on to 7. An odd remainder stays bare at the right end.
    for (int i = 0; i < merlons; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            kf::Object& m = scene.create("Battlement");
            // At a height of 0.2 around y -0.1, each stands exactly on the board's top face. Its
            // outer side stays 0.1 inside the board's edge.
            m.transform().setPosition({-size.x / 2 + 1.0f + 2.0f * float(i), -0.1f, side * (size.y / 2 - 0.4f)});
            m.transform().setLocalScale({1.2f, 0.2f, 0.6f});
            tile(m, kStone);
        }
    }
}

kf::Object& caption(kf::Scene& scene, const std::string& name, const std::string& text, glm::vec3 position,
                    glm::vec2 size, int fontSize, glm::vec4 colour) {
    kf::Object& holder = scene.create(name);
    holder.transform().setPosition(position);
    holder.transform().setEulerAngles(kFacingUp);
    holder.transform().setLocalScale(glm::vec3(1.0f / kCanvasUnitsPerWorldUnit));
    // The size is given in world units: 4 by 1 becomes a canvas of 400 by 100, which the holder's
    // scale of 0.01 brings back to 4 by 1.
    kf::ui::Canvas& canvas = kf::ui::worldCanvas(holder, "Canvas", size * kCanvasUnitsPerWorldUnit);
    kf::ui::Text& label = kf::ui::label(canvas.object(), "Text", text, kf::ui::Placement::fill(), fontSize,
                                        kf::ui::Alignment::MiddleCenter, colour);
    label.style = kf::ui::Text::Style::Bold;
    return holder;
}

kf::Object& title(kf::Scene& scene, const std::string& text, glm::vec3 position, glm::vec2 size, int fontSize) {
    constexpr int kDepthSteps = 5;
    // A font size of 100 gives 0.035 per step, so the fifth copy lies 0.175 down the screen.
    const float step = float(fontSize) * 0.00035f;  // world units down the screen per step
    // The copies form the letters' sides. Each further one is lower in height, so nearer ones
    // cover it, and darker: the shade falls from 0.49 for the first to 0.25 for the fifth.
    for (int i = kDepthSteps; i >= 1; --i) {
        const float shade = 0.55f - 0.06f * float(i);
        caption(scene, "Title depth " + std::to_string(i), text, position - glm::vec3(0.0f, 0.01f * float(i), step * float(i)),
                size, fontSize, glm::vec4(glm::vec3(kTitle) * shade, 1.0f));
    }
    kf::Object& top = caption(scene, "Title", text, position, size, fontSize);
    // The names must match those that caption gives its children, as the result of each search is
    // used without a check.
    auto& outline = top.findChild("Canvas")->findChild("Text")->add<kf::ui::Outline>();
    outline.effectColour = {0.18f, 0.11f, 0.04f, 1.0f};
    outline.effectDistance = glm::vec2(float(fontSize) * 0.02f, -float(fontSize) * 0.02f);
    return top;
}

kf::Object& flatButton(kf::Scene& scene, const std::string& name, const std::string& text, glm::vec3 position,
                       glm::vec3 scale, glm::vec4 colour) {
    kf::Object& button = scene.create(name);
    button.transform().setPosition(position);
    button.transform().setLocalScale(scale);
    tile(button, colour);
    // The collider gives the tile a shape that pointer rays can hit.
    button.add<kf::BoxCollider>();
    button.add<TileHover>();
    // The bevel strips are children of the button and move with it. The rim, shadow and caption
    // are separate scene objects, so moving, hiding or destroying the button leaves them as they
    // are.
    bevelTile(button, colour);
    // A darker rim under the tile gives it an edge against the board.
    kf::Object& rim = scene.create(name + " rim");
    rim.transform().setPosition(position - glm::vec3(0.0f, 0.05f, 0.0f));
    rim.transform().setLocalScale({scale.x + 0.1f, 0.01f, scale.z + 0.1f});
    tile(rim, colour * glm::vec4(0.45f, 0.45f, 0.45f, 1.0f));
    tileShadow(scene, nullptr, name + " shadow", position, scale, 0.07f);
    // The font grows with the tile's depth up to 2 units: a depth of 1 gives 38, and 2 or more
    // gives 76.
    const int fontSize = int(std::min(scale.z, 2.0f) * 38.0f);
    // The caption lies 0.05 above the tile's centre, so it clears the top face only while the tile
    // is less than 0.1 thick.
    caption(scene, name + " caption", text, position + glm::vec3(0.0f, 0.05f, 0.0f), {scale.x, scale.z}, fontSize,
            {0.1f, 0.08f, 0.05f, 1.0f});
    return button;
}

void bevelTile(kf::Object& tile, glm::vec4 colour) {
    // Thin strips just above the tile's top face, along its upper and lower edges.
    const struct {
        const char* name;
        float z, shade;
    } edges[] = {{"Bevel light", 0.44f, 1.35f}, {"Bevel dark", -0.44f, 0.6f}};
    for (const auto& e : edges) {
        kf::Object& strip = tile.scene().create(e.name, &tile);
        // Positions and sizes are fractions of the tile, because the strip inherits its scale. A
        // strip 0.12 deep at 0.44 covers 0.38 to 0.50 and so ends exactly at the tile's edge.
        strip.transform().setLocalPosition({0.0f, 0.02f, e.z});
        strip.transform().setLocalScale({0.98f, 1.0f, 0.12f});
        auto& mesh = strip.add<kf::MeshRenderer>();
        // Brightening is capped at 1 per channel: kButton's 0.98, 0.80, 0.40 times 1.35 becomes 1,
        // 1, 0.54. The alpha stays the tile's own.
        mesh.material().colour = glm::vec4(glm::min(glm::vec3(colour) * e.shade, glm::vec3(1.0f)), colour.a);
        mesh.castShadows = false;
    }
}

kf::Object& tileShadow(kf::Scene& scene, kf::Object* parent, const std::string& name, glm::vec3 position,
                       glm::vec3 scale, float drop) {
    // A sheet just under the tile's bottom face, so the tile always hides its part of it.
    kf::Object& shadow = scene.create(name, parent);
    // The shadow falls to the right and down the screen: a drop of 0.07 shifts it by 0.07 in x and
    // -0.098 in z. The position is relative to the parent, or to the world when the parent is
    // null.
    shadow.transform().setLocalPosition(position + glm::vec3(drop, -scale.y * 0.5f - 0.02f, -1.4f * drop));
    shadow.transform().setLocalScale({scale.x, 0.002f, scale.z});
    tile(shadow, {0.0f, 0.0f, 0.0f, 0.45f});
    return shadow;
}

kf::Object& loadingOverlay(kf::Scene& scene) {
    kf::Object& o = scene.create("Loading overlay");
    o.transform().setLocalScale({60.0f, 0.01f, 40.0f});
    // The sheet starts fully transparent, so the menu shows through it at first.
    tile(o, {0.0f, 0.0f, 0.0f, 0.0f});
    o.add<nowLoading>();
    hud::loadingIndicator(scene);
    return o;
}

const kf::Prefab& musicPlayerTemplate(kf::Engine& engine) {
    const std::string name = "music player";
    // An engine keeps one template under this name, so later calls return it without touching the
    // clip again.
    if (const kf::Prefab* existing = engine.templates().find(name)) return *existing;
    kf::Prefab& prefab = engine.templates().add(name);
    // The clip stays null when the engine has no clip library; the template is still made, with a
    // source that has no sound.
    kf::AudioClipPtr music;
    if (auto* clips = engine.service<kf::ClipLibrary>()) {
        music = clips->get("music");
        // The desktop may bring its own music; otherwise the game's synthesized
        // loop, or where nothing hears it a silent clip of its length.
        if (music->samples.empty() && !clips->audible) {
            // The silent clip spares the work of synthesis where the library reports that nothing
            // is audible.
            music = clips->define("music", kMusicLoopSeconds);
        } else if (music->samples.empty()) {
            // Made once per run: every engine of the run (tests make many) plays the same loop.
            static const std::vector<float> loop = synthesizeMusicLoop(kMusicRate);
            music = clips->define("music", loop, kMusicRate);
        }
    }
    // The source and the musicPlayer share the prefab's root, so each copy made from it has both.
    auto& source = prefab.root().add<kf::AudioSource>();
    source.setClip(music);
    source.loop = true;
    source.playOnAwake = true;
    source.volume = 0.6f;
    prefab.root().add<musicPlayer>();
    return prefab;
}

kf::Object& musicCreator(kf::Scene& scene, const kf::Prefab& musicPlayerTemplate) {
    kf::Object& o = scene.create("Music");
    // Only the template's address is kept, so the prefab must outlive this object; one from
    // musicPlayerTemplate is held by the engine's templates.
    o.add<musicPlayerAlwaysAlive>().musicPlayerObject = &musicPlayerTemplate;
    return o;
}

kf::Object& advertising(kf::Scene& scene) {
    kf::Object& o = scene.create("Advertising");
    o.add<ReklamScript>();
    return o;
}

}  // namespace keepfall::look
