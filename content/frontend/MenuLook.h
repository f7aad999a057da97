#pragma once
#include <string>

#include <glm/glm.hpp>

namespace kf {
class Engine;
class Object;
class Prefab;
class Scene;
}  // namespace kf

namespace keepfall::look {

// The menu scenes' look: an orthographic camera straight above a dark board
// flat tiles lying on it as buttons (a box with a collider, its caption on a
// flat board just above it), titles, and the loading overlay between camera
// and board. The ground is the XZ plane; screen up is world +z.

inline const glm::vec4 kBoard{0.05f, 0.07f, 0.12f, 0.45f};
inline const glm::vec4 kPlay{0.30f, 0.62f, 0.32f, 1.0f};
inline const glm::vec4 kGold{0.86f, 0.70f, 0.36f, 1.0f};
inline const glm::vec4 kStone{0.46f, 0.50f, 0.58f, 1.0f};
inline const glm::vec4 kDanger{0.72f, 0.26f, 0.22f, 1.0f};
inline const glm::vec4 kTitle{0.98f, 0.88f, 0.55f, 1.0f};

// The main camera over the board; `halfHeight` world units show above and below the centre.
// It draws at `depth` over the battlefield behind the menus (MenuBackdrop), which comes with it.
kf::Object& camera(kf::Scene& scene, float halfHeight, int depth = 0);
// The board under the buttons, dark glass over the battlefield behind, with a frame of castle-wall tiles.
void board(kf::Scene& scene, glm::vec2 size);
// A text lying on the board.
kf::Object& caption(kf::Scene& scene, const std::string& name, const std::string& text, glm::vec3 position,
                    glm::vec2 size, int fontSize, glm::vec4 colour = kTitle);
// A title lying on the board, its letters standing out of it: a dark outline
// and, beneath, copies stepping down the screen in deepening gold.
kf::Object& title(kf::Scene& scene, const std::string& text, glm::vec3 position, glm::vec2 size, int fontSize);
// A flat tap button in the game's button style: its object (named `name`)
// has the collider and the bevelled tile, with its shadow beneath; the
// caption is a separate object so the squash of a press leaves it legible.
kf::Object& flatButton(kf::Scene& scene, const std::string& name, const std::string& text, glm::vec3 position,
                       glm::vec3 scale, glm::vec4 colour);
// The game's button style on a 3D tile (a box one unit across, scaled): a
// bright edge along its top and a dark one along its bottom, as the
// interface's buttons have, moving with the tile when it is pressed.
void bevelTile(kf::Object& tile, glm::vec4 colour);
// A tile's drop shadow just under the tile centred at `position`, `drop`
// world units down and to the right on the screen (x right, -z down).
kf::Object& tileShadow(kf::Scene& scene, kf::Object* parent, const std::string& name, glm::vec3 position,
                       glm::vec3 scale, float drop);
// The loading overlay, in front of the camera when it fades in.
kf::Object& loadingOverlay(kf::Scene& scene);
// The object that makes the music player once per run, and the player's template.
kf::Object& musicCreator(kf::Scene& scene, const kf::Prefab& musicPlayerTemplate);
const kf::Prefab& musicPlayerTemplate(kf::Engine& engine);
// The advertising component (one lives for the whole run).
kf::Object& advertising(kf::Scene& scene);

}  // namespace keepfall::look
