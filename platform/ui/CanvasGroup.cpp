/*
 * Combines the groups on an object and all its ancestors: alphas multiply and flags must all be
 * true. Two nested groups at 0.5 give 0.25, and without an enabled group the results are 1 and
 * true.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"

namespace kf::ui {

// NaN is tested first because std::clamp would let it through and it would spread into every
// product below.
void CanvasGroup::setAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

namespace {
template <typename Fn>
void eachGroupAt(const Object& object, Fn fn) {
    for (const Object* o = &object; o; o = o->transform().parent())
        for (const CanvasGroup* g : o->getAll<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

float CanvasGroup::alphaAt(const Object& object) {
    float alpha = 1.0f;
    eachGroupAt(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

bool CanvasGroup::interactableAt(const Object& object) {
    bool all = true;
    eachGroupAt(object, [&](const CanvasGroup& g) { all = all && g.interactable; });
    return all;
}

bool CanvasGroup::blocksRaycastsAt(const Object& object) {
    bool all = true;
    eachGroupAt(object, [&](const CanvasGroup& g) { all = all && g.blocksRaycasts; });
    return all;
}

}  // namespace kf::ui
