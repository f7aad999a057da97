#include "frontend/menus/BackClosesPanel.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace keepfall {

namespace {
int sortOrderOf(const BackClosesPanel& panel) {
    const kf::ui::Canvas* canvas = kf::ui::Canvas::of(panel.object());
    return canvas ? canvas->effectiveSortOrder() : 0;
}
}  // namespace

bool BackClosesPanel::closeTopmost(const kf::Scene& scene) {
    std::vector<BackClosesPanel*> open = scene.findObjectsOfType<BackClosesPanel>();
    // A panel whose button takes no press (the start panel fading out) is on its way out.
    std::erase_if(open, [](const BackClosesPanel* panel) {
        const kf::Object* button = panel->closeButton.get();
        const auto* press = button ? button->get<kf::ui::Button>() : nullptr;
        return !press || !press->isInteractable();
    });
    if (open.empty()) return false;
    // In creation order: the last of the highest canvas draws on top.
    const auto top = std::max_element(open.begin(), open.end(), [](const BackClosesPanel* a, const BackClosesPanel* b) {
        return sortOrderOf(*a) <= sortOrderOf(*b);
    });
    kf::Object* button = (*top)->closeButton.get();
    if (auto* press = button ? button->get<kf::ui::Button>() : nullptr) press->click();
    return true;
}

}  // namespace keepfall
