/*
 * Wraps the plain interface builders so that each element comes out in the battle's style. Each
 * function lets kf::ui create the element, then adjusts its components: sprite, rim, shadow, font
 * style. Panels, modals and labels build on one another, so a change to panel or label also
 * reaches the modal cards and the loading text.
 */
#include "content/frontend/HudLook.h"

#include <algorithm>

#include "frontend/LoadingIndicator.h"
#include "platform/core/Object.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PressLift.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace keepfall::hud {

namespace {
const glm::vec4 kInk{0.12f, 0.09f, 0.05f, 1.0f};
const glm::vec4 kEdge{0.0f, 0.0f, 0.0f, 0.75f};
}  // namespace

kf::Object& canvas(kf::Scene& scene, const std::string& name, int sortOrder) {
    kf::Object& o = kf::ui::canvas(scene, name, {1280.0f, 720.0f}, sortOrder);
    // Expand lets the canvas grow beyond 1280x720 on one axis when the window's shape differs,
    // instead of cropping the layout.
    o.get<kf::ui::Canvas>()->screenMatch = kf::ui::Canvas::ScreenMatch::Expand;
    return o;
}

void loadingIndicator(kf::Scene& scene) {
    // The sort order of 50 puts this canvas over those left at the default of 0.
    kf::Object& o = canvas(scene, "Loading canvas", 50);
    kf::ui::Text& text = hud::label(o, "Loading text", "Loading", kf::ui::Placement::centered({400, 60}), 40,
                                    kf::ui::Alignment::MiddleCenter, kTitle);
    text.object().setActive(false);
    // The component sits on the canvas object, which stays active, so it can still run while the
    // label it is given is hidden.
    o.add<LoadingIndicator>().label = &text.object();
}

kf::Object& panel(kf::Object& parent, const std::string& name, const kf::ui::Placement& at, glm::vec4 colour) {
    kf::ui::Image& image = kf::ui::image(parent, name, at, colour, "panel");
    return image.object();
}

kf::Object& modal(kf::Object& parent, const std::string& name, glm::vec2 cardSize, glm::vec4 colour) {
    // The backdrop fills its parent and the card is its child, so hiding the backdrop hides both;
    // callers reach it as the card's parent.
    kf::Object& backdrop = kf::ui::image(parent, name, kf::ui::Placement::fill(), kBackdrop).object();
    return hud::panel(backdrop, name + " card", kf::ui::Placement::centered(cardSize), colour);
}

kf::ui::Button& button(kf::Object& parent, const std::string& name, const std::string& caption,
                       const kf::ui::Placement& at, std::function<void()> onClick, glm::vec4 colour) {
    kf::ui::Button& b = kf::ui::button(parent, name, caption, at, std::move(onClick), colour);
    b.object().get<kf::ui::Image>()->sprite = "button";
    auto& rim = b.object().add<kf::ui::Outline>();
    // The rim is the button's own colour at 40 percent, fully opaque: kButton's 0.98, 0.80, 0.40
    // becomes about 0.39, 0.32, 0.16.
    rim.effectColour = {colour.r * 0.4f, colour.g * 0.4f, colour.b * 0.4f, 1.0f};
    rim.effectDistance = {2.0f, -2.0f};
    b.object().add<kf::ui::Shadow>();
    b.object().add<kf::ui::PressLift>();
    // The caption is styled only where the button has a text child.
    if (auto* text = b.object().getInChildren<kf::ui::Text>()) {
        text->style = kf::ui::Text::Style::Bold;
        text->colour = kInk;
        // Long captions shrink to stay on one line.
        text->bestFit = true;
        // The largest size is half the button's height, held between 14 and 26: a height of 34
        // gives 17, 20 gives 14 rather than 10, and 60 gives 26 rather than 30.
        text->maxFontSize = std::clamp(int(at.size.y * 0.5f), 14, 26);
        text->minFontSize = 10;
    }
    return b;
}

kf::ui::Text& label(kf::Object& parent, const std::string& name, const std::string& text, const kf::ui::Placement& at,
                    int fontSize, kf::ui::Alignment alignment, glm::vec4 colour) {
    kf::ui::Text& t = kf::ui::label(parent, name, text, at, fontSize, alignment, colour);
    t.style = kf::ui::Text::Style::Bold;
    auto& edge = t.object().add<kf::ui::Outline>();
    edge.effectColour = kEdge;
    edge.effectDistance = {1.5f, -1.5f};
    return t;
}

}  // namespace keepfall::hud
