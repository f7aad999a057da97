#pragma once
#include <vector>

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
};

// Every active, enabled graphic under an active, enabled canvas, back to front:
// by sort order (ties: the canvas created first draws first), then in
// hierarchy order (a parent before its children, siblings in order). The
// renderer draws it as it is; the EventSystem hit-tests it from the back.
std::vector<DrawItem> drawOrder(const Scene& scene);

}  // namespace kf::ui
