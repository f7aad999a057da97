#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace kf::ui {

// The root of an interface tree. A screen-space canvas covers the whole screen
// and is drawn over the 3D view; a world-space canvas is a flat board in the
// scene (a unit's health bar), lying in its object's local XY plane.
class Canvas : public ComponentOf<Canvas> {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    // ConstantPixelSize: one canvas unit is `constantScale` pixels.
    // ScaleWithScreenSize: the canvas keeps the reference resolution's proportions,
    // scaled between the width ratio and the height ratio by `matchWidthOrHeight`.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How ScaleWithScreenSize meets a screen of other proportions:
    // WidthOrHeight blends the two ratios by `matchWidthOrHeight`; Expand takes
    // the smaller, so the whole reference area fits on the screen (a layout
    // made for 1280x720 stays inside a tall phone screen too).
    enum class ScreenMatch { WidthOrHeight, Expand };

    RenderMode renderMode = RenderMode::ScreenSpace;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // The reference on a screen taller than wide, where the layout needs less
    // width than its landscape reference gives it (0: the same reference).
    glm::vec2 portraitReference{0.0f};
    ScreenMatch screenMatch = ScreenMatch::WidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
    float constantScale = 1.0f;
    // Canvases draw in increasing sort order (ties in creation order); the
    // highest is hit first by the pointer. A nested canvas keeps its root's
    // place unless overrideSorting is set.
    int sortOrder = 0;
    bool overrideSorting = false;

    // The outermost canvas at or above this one.
    const Canvas& root() const;
    bool isRoot() const { return &root() == this; }
    // Screen pixels per canvas unit (1 in world space); taken from the root.
    // A canvas that scales with the screen is drawn the player's interface
    // scale larger (kf::Screen::interfaceScale): smaller at once, larger only
    // as far as the whole reference area stays on the screen (which the
    // screen's fit already fills, so not beyond 1 today).
    float scaleFactor() const;
    // A root canvas's own area in canvas units: the whole screen from (0, 0) in
    // screen space; in world space its RectTransform's size around its pivot.
    Rect rootRect() const;
    // The sort order this canvas draws with (its own when it overrides, else its root's).
    int effectiveSortOrder() const;
    bool worldSpace() const { return root().renderMode == RenderMode::WorldSpace; }

    // The nearest canvas at or above an object, or nullptr.
    static const Canvas* of(const Object& object);

private:
    // Screen pixels per canvas unit that the scale mode gives a screen, before the interface scale.
    float fitScale(glm::vec2 screen) const;
    // The player's interface scale in a scene (kf::Screen::interfaceScale); 1 for a template's canvas.
    float interfaceScale() const;
    // The screen size in pixels (the reference resolution for a template's canvas).
    glm::vec2 screenPixels() const;
};

}  // namespace kf::ui
