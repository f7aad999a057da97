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

// A button or label shows its caption either itself or in a child named "Text".
const ui::Text* captionOf(const Object& o) {
    if (const auto* own = o.get<ui::Text>()) return own;
    const Object* child = o.transform().findChild("Text");
    return child ? child->get<ui::Text>() : nullptr;
}
}  // namespace

nlohmann::json readText(Console& console, const Console::Args& args) {
    const Object& o = console.objectNamed(args, 1);
    const ui::Text* caption = captionOf(o);
    if (!caption) throw ConsoleError(o.name() + " shows no text");
    return {{"name", o.name()}, {"text", caption->text}};
}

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
    console.addCommand("text", "text NAME: the named element's text, or its child \"Text\"'s (a button's caption)",
                       [&console](const Console::Args& args) { return readText(console, args); });
}

}  // namespace kf
