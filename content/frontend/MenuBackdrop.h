#pragma once

namespace kf {
class Object;
class Scene;
}  // namespace kf

namespace keepfall::look {

// The battlefield behind the menus: both castles in their colours, a meadow
// of trees around the field, a few soldiers standing by their castles, flags
// and the sky, far below the menu board, seen by its own camera slowly
// circling it. The camera clears the screen and draws at `depth`; the menu's
// own camera draws over it.
kf::Object& menuBackdrop(kf::Scene& scene, int depth);

}  // namespace keepfall::look
