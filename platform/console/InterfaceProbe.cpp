/*
 * Teaches the console to describe and aim at interface elements. The registration function hands
 * it an inspector, a locator and a text command, which then run when get, press and text are used.
 * Elements of a screen canvas already know their pixels; those in the scene are reduced to corner
 * points, which the main camera projects into a bounding rectangle.
 */
#include "platform/console/InterfaceProbe.h"

#include <limits>
#include <vector>

#include "platform/console/Console.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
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
    // The object's own text wins over the child's.
    if (const auto* own = o.get<ui::Text>()) return own;
    const Object* child = o.transform().findChild("Text");
    return child ? child->get<ui::Text>() : nullptr;
}

// Position then size, not two corners.
nlohmann::json rectJson(const ui::Rect& r) { return nlohmann::json::array({r.min.x, r.min.y, r.size.x, r.size.y}); }

// The smallest screen rectangle around points of the world as the main camera shows them.
template <typename Points>
std::optional<ui::Rect> projected(const Camera& camera, const Points& points) {
    // Starts inside out so that the first point sets both ends. lowest is needed because min for a
    // float is the smallest positive normal value.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& world : points) {
        const glm::vec3 p = camera.worldToScreenPoint(world);
        if (p.z <= 0.0f) return std::nullopt;  // behind the camera: no rectangle
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    // From lo (100, 50) and hi (300, 120) the size is (200, 70).
    return ui::Rect{lo, hi - lo};
}
}  // namespace

std::optional<ui::Rect> screenRectOf(const Object& o) {
    const ui::Canvas* canvas = ui::Canvas::of(o);
    const auto* rect = o.get<ui::RectTransform>();
    if (rect && canvas && !canvas->worldSpace()) return rect->screenRect();
    const Camera* camera = Camera::main(o.engine().scene());
    // The camera's own object has no place in the picture it takes.
    if (!camera || &camera->object() == &o) return std::nullopt;
    std::vector<glm::vec3> corners;
    if (rect && canvas) {
        // A board in the scene: its rectangle's corners in its local plane.
        const ui::Rect r = rect->rect();
        // The order of the corners does not matter, since projected keeps just the extremes.
        for (glm::vec2 c : {r.min, r.max(), glm::vec2(r.min.x, r.max().y), glm::vec2(r.max().x, r.min.y)})
            corners.push_back(o.transform().transformPoint({c, 0.0f}));
    } else if (const auto* box = o.get<BoxCollider>()) {
        // A tap button of the menus: its collider's block.
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f})
                    corners.push_back(o.transform().transformPoint(glm::vec3(x, y, z) * box->size + box->center));
    } else {
        return std::nullopt;
    }
    return projected(*camera, corners);
}

nlohmann::json readText(Console& console, const Console::Args& args) {
    const Object& o = console.objectNamed(args, 1);
    const ui::Text* caption = captionOf(o);
    if (!caption) throw ConsoleError(o.name() + " shows no text");
    return {{"name", o.name()}, {"text", caption->text}};
}

// A component's fields are left out when the object lacks it, so a missing key differs from a zero
// value.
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
    if (const auto r = screenRectOf(o)) out["screenRect"] = rectJson(*r);
}

std::optional<glm::vec2> interfacePoint(Object& o) {
    const auto* rect = o.get<ui::RectTransform>();
    const ui::Canvas* canvas = ui::Canvas::of(o);
    // Elements on a board in the scene get no answer here, so locate can go on to the console's
    // camera locator, which aims at the object's position.
    if (!rect || !canvas || canvas->worldSpace()) return std::nullopt;
    return rect->screenRect().center();
}

void addInterfaceProbes(Console& console) {
    console.addInspector(describeInterface);
    // Goes in front of the locator the console was built with, so a screen element is aimed at by
    // its layout rectangle rather than by its world position.
    console.addLocator(interfacePoint);
    console.addCommand("text", "text NAME: the named element's text, or its child \"Text\"'s (a button's caption)",
                       [&console](const Console::Args& args) { return readText(console, args); });
}

}  // namespace kf
