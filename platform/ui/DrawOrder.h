#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace kf {
class Scene;
class Object;
}  // namespace kf

namespace kf::ui {

class Canvas;
class Graphic;
class RectTransform;

// One graphic the renderer draws this frame.
struct DrawItem {
    Object* object;
    Graphic* graphic;      // an Image or a Text
    RectTransform* rect;
    const Canvas* canvas;  // the root canvas it belongs to
    int sortOrder;         // the sort order it draws with
    float alpha;           // the canvas groups' combined alpha
    glm::vec2 lift{0.0f};  // where the PressLifts above it (itself included) move its drawing, canvas units
};

// Every active, enabled graphic under an active, enabled canvas, back to front:
// by sort order (ties: the canvas created first draws first), then in
// hierarchy order (a parent before its children, siblings in order). The
// renderer draws it as it is; the EventSystem hit-tests it from the back,
// on screen-space canvases only (world-space boards such as health bars are
// never hit, and there may be thousands of them).
std::vector<DrawItem> drawOrder(const Scene& scene, bool screenSpaceOnly = false);

}  // namespace kf::ui
