#include "platform/console/InterfaceProbe.h"

#include "platform/console/Console.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kf {

namespace {
nlohmann::json colour(const glm::vec4& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
}  // namespace

void describeInterface(Object& o, nlohmann::json& out) {
    if (auto* text = o.get<ui::Text>()) out["text"] = text->text;
    if (auto* image = o.get<ui::Image>()) {
        out["imageColour"] = colour(image->colour);
        out["fillAmount"] = image->fillAmount();
        out["imageEnabled"] = image->enabled();
    }
    if (auto* slider = o.get<ui::Slider>()) out["sliderValue"] = slider->value();
    if (auto* selectable = o.get<ui::Selectable>()) out["interactable"] = selectable->isInteractable();
    if (o.get<ui::CanvasGroup>()) out["opacity"] = ui::CanvasGroup::alphaAt(o);
    if (auto* rect = o.get<ui::RectTransform>(); rect && ui::Canvas::of(o) && !ui::Canvas::of(o)->worldSpace()) {
        const ui::Rect r = rect->screenRect();
        out["screenRect"] = nlohmann::json::array({r.min.x, r.min.y, r.size.x, r.size.y});
    }
}

std::optional<glm::vec2> interfacePoint(Object& o) {
    const auto* rect = o.get<ui::RectTransform>();
    const ui::Canvas* canvas = ui::Canvas::of(o);
    if (!rect || !canvas || canvas->worldSpace()) return std::nullopt;
    return rect->screenRect().center();
}

void addInterfaceProbes(Console& console) {
    console.addInspector(describeInterface);
    console.addLocator(interfacePoint);
}

}  // namespace kf
