#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace kf::ui {

// The walk goes on past the first canvas it meets, so the last match is the outermost.
const Canvas& Canvas::root() const {
    const Canvas* top = this;
    for (const Object* o = object().transform().parent(); o; o = o->transform().parent())
        if (const Canvas* c = o->get<Canvas>()) top = c;
    return *top;
}

glm::vec2 Canvas::screenPixels() const {
    if (!object().inScene()) return referenceResolution;
    const Screen& s = engine().screen();
    return {float(s.width), float(s.height)};
}

float Canvas::scaleFactor() const {
    const Canvas& r = root();
    if (r.renderMode == RenderMode::WorldSpace) return 1.0f;
    if (r.scaleMode == ScaleMode::ConstantPixelSize) return r.constantScale;
    const glm::vec2 screen = r.screenPixels();
    if (r.referenceResolution.x <= 0.0f || r.referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // The interface scale makes the interface smaller at once; larger only as
    // far as the whole reference area stays on the screen, which a canvas
    // scaled to the screen already fills: a layout made for the whole of it
    // is never pushed out of the window.
    return r.fitScale(screen) * std::min(r.interfaceScale(), 1.0f);
}

float Canvas::interfaceScale() const {
    return object().inScene() ? engine().screen().interfaceScale : 1.0f;
}

float Canvas::fitScale(glm::vec2 screen) const {
    const bool portrait = screen.y > screen.x && portraitReference.x > 0.0f && portraitReference.y > 0.0f;
    const glm::vec2 reference = portrait ? portraitReference : referenceResolution;
    if (screenMatch == ScreenMatch::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    // Blend the two ratios in log space, so that a screen twice as wide and
    // half as tall as the reference keeps a scale of 1 at an even match.
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Rect Canvas::rootRect() const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = object().get<RectTransform>();
        if (!rt) return {};
        // A board of 2 by 1 with a centred pivot starts at (-1, -0.5), which puts the pivot at the
        // local origin.
        return {-rt->sizeDelta * rt->pivot, rt->sizeDelta};
    }
    return {glm::vec2(0.0f), screenPixels() / scaleFactor()};
}

int Canvas::effectiveSortOrder() const { return overrideSorting || isRoot() ? sortOrder : root().sortOrder; }

const Canvas* Canvas::of(const Object& object) {
    for (const Object* o = &object; o; o = o->transform().parent())
        if (const Canvas* c = o->get<Canvas>()) return c;
    return nullptr;
}

}  // namespace kf::ui
