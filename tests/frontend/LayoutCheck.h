#pragma once
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace kf {
class Engine;
class Object;
}  // namespace kf

namespace keepfall::test {

// What the player sees of a screen, element by element, as rectangles of the
// window (pixels from the bottom left): views drawn into a part of the screen
// (the minimap), the screen interface's graphics, and
// on the flat screens (menus, level select, the waiting room) the tap buttons
// and the boards lying in the scene, as the main camera shows them. A text's
// rectangle is where its letters fall (an estimate of the default face's
// widths), so two labels whose boxes meet but whose words do not are apart.
struct LayoutElement {
    const kf::Object* object = nullptr;
    kf::ui::Rect rect;  // for a text, its letters
    kf::ui::Rect box;   // the element's own rectangle
    bool text = false;
    bool textFits = true;  // the words fit the box at the size the renderer would pick
};

struct LayoutOptions {
    // Tap buttons and boards in the scene count (screens made of them).
    bool sceneElements = false;
};

// Every element shown, back to front. A graphic that covers the whole window
// (a backdrop, a veil, a fade) is no element: it hides what was drawn before
// it, so only what comes after the last one is seen.
std::vector<LayoutElement> visibleElements(kf::Engine& engine, const LayoutOptions& options = {});

// The layout's faults, one line each: an element leaving the window; an
// element leaving the panel it lies on; two elements overlapping that are not
// parts of one another (an element and what it holds, the pieces of one
// widget, a flat button and its caption or rim); a text that does not fit its box.
std::vector<std::string> layoutFaults(const std::vector<LayoutElement>& elements, kf::ui::Rect window);
std::vector<std::string> layoutFaults(kf::Engine& engine, const LayoutOptions& options = {});

// Where a flat screen's board (the object named "Board", a scaled block
// lying under the main camera) shows, for what must lie on it.
kf::ui::Rect boardOnScreen(kf::Engine& engine);
bool inside(const kf::ui::Rect& r, const kf::ui::Rect& outer);

}  // namespace keepfall::test
