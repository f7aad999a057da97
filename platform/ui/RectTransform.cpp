/*
 * Resolves a rectangle from its anchors against the nearest ancestor that has one, recursing up to
 * a root canvas or an empty rectangle. Nothing is cached here: rect() walks the parents again at
 * each call, so changed fields show at once but repeated calls cost. rect() works in canvas units;
 * screenRect() and position() multiply by the scale factor and setPosition() divides by it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace kf::ui {

namespace {
// A root canvas defines its own area; everything else is placed in its parent's.
const Canvas* rootCanvasOn(const Object& o) {
    const Canvas* c = o.get<Canvas>();
    return c && c->isRoot() ? c : nullptr;
}
}  // namespace

Rect RectTransform::parentRect() const {
    for (const Object* o = object().transform().parent(); o; o = o->transform().parent()) {
        // The canvas is tested first, so its own area wins over a RectTransform on the same
        // object.
        if (const Canvas* c = rootCanvasOn(*o)) return c->rootRect();
        if (const RectTransform* r = o->get<RectTransform>()) return r->rect();
    }
    return {};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = rootCanvasOn(object())) return c->rootRect();
    const Rect parent = parentRect();
    const glm::vec2 lo = parent.min + parent.size * anchorMin;
    const glm::vec2 span = parent.size * (anchorMax - anchorMin);
    const glm::vec2 size = span + sizeDelta;
    // Parent width 200, anchors 0 and 1, pivot 0.5 and sizeDelta -20 put the pivot at 100 and the
    // rectangle from 10 to 190.
    const glm::vec2 pivotPoint = lo + span * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, size};
}

const Canvas* RectTransform::canvas() const { return Canvas::of(object()); }

float RectTransform::scaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const { return rect().scaled(scaleFactor()); }

glm::vec2 RectTransform::position() const {
    const Rect r = rect();
    return (r.min + r.size * pivot) * scaleFactor();
}

void RectTransform::setPosition(glm::vec2 screenPixels) {
    anchoredPosition += (screenPixels - position()) / scaleFactor();
}

// Takes off what the anchors already span: width 150 across a 200 wide parent stores -50.
void RectTransform::setSize(glm::vec2 size) { sizeDelta = size - parentRect().size * (anchorMax - anchorMin); }

void RectTransform::stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(-2.0f * inset);
    // Keeps the inset even on both sides whatever the pivot.
    anchoredPosition = inset * (glm::vec2(1.0f) - 2.0f * pivot);
}

}  // namespace kf::ui
