#include "platform/ui/DrawOrder.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PressLift.h"
#include "platform/ui/RectTransform.h"

namespace kf::ui {

namespace {
// The graphics under one sorting canvas: a root, or a nested canvas that overrides sorting.
struct SortGroup {
    int sortOrder;
    std::uint64_t creationOrder;
    std::vector<DrawItem> items;
};

void gather(Object& o, const Canvas& root, std::size_t group, std::vector<SortGroup>& groups, glm::vec2 lift) {
    if (!o.activeSelf()) return;
    // Buttons lie on screen canvases; a battle's thousands of world boards are not looked through.
    if (root.renderMode == Canvas::RenderMode::ScreenSpace)
        if (const PressLift* p = o.get<PressLift>(); p && p->enabled()) lift += p->offset();
    if (const Canvas* c = o.get<Canvas>(); c && c != &root) {
        if (!c->enabled()) return;
        if (c->overrideSorting) {
            groups.push_back({c->sortOrder, o.creationOrder(), {}});
            group = groups.size() - 1;
        }
    }
    if (RectTransform* rect = o.get<RectTransform>()) {
        for (const auto& component : o.components()) {
            auto* g = componentCast<Graphic>(component.get());
            if (g && g->enabled())
                groups[group].items.push_back({&o, g, rect, &root, groups[group].sortOrder, CanvasGroup::alphaAt(o), lift});
        }
    }
    // By index: the list of children stays put while gathering.
    const auto& children = o.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) gather(*children[i], root, group, groups, lift);
}
}  // namespace

std::vector<DrawItem> drawOrder(const Scene& scene, bool screenSpaceOnly) {
    std::vector<SortGroup> groups;
    // Groups are sorted below, by keys no two share: the order found is of no matter
    // (a battle has a world canvas per unit, not worth sorting to pass them by).
    scene.forEachObjectOfType<Canvas>([&](Canvas& c) {
        // The cheap test first: finding the root walks up the parents.
        if (screenSpaceOnly && c.renderMode == Canvas::RenderMode::WorldSpace) return;
        if (!c.enabled() || !c.isRoot()) return;
        groups.push_back({c.sortOrder, c.object().creationOrder(), {}});
        gather(c.object(), c, groups.size() - 1, groups, glm::vec2(0.0f));
    });
    std::stable_sort(groups.begin(), groups.end(), [](const SortGroup& a, const SortGroup& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.creationOrder < b.creationOrder;
    });
    std::vector<DrawItem> out;
    for (SortGroup& g : groups) out.insert(out.end(), g.items.begin(), g.items.end());
    return out;
}

}  // namespace kf::ui
