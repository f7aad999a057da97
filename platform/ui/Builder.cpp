/*
 * Builds widgets as small object trees, the larger ones out of the simpler ones. element makes the
 * child object and places it, image and label add a graphic to such an element, and the
 * interactive widgets add named parts and a component of their own. Parts are made back to front,
 * since drawing follows the order of the children. Starting values go in through the WithoutNotify
 * setters.
 */
#include "platform/ui/Builder.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace kf::ui {

namespace {
const glm::vec4 kDarkText{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kTrack{0.85f, 0.85f, 0.85f, 1.0f};
const glm::vec4 kFill{0.35f, 0.6f, 0.95f, 1.0f};

Text& darkLabel(Object& parent, std::string name, std::string text, const Placement& at, Alignment alignment) {
    return label(parent, std::move(name), std::move(text), at, 18, alignment, kDarkText);
}
}  // namespace

Canvas& addCanvas(Object& object, glm::vec2 referenceResolution, int sortOrder) {
    // A template's root may already have a RectTransform, and its placement is kept. The Canvas is
    // added without such a test, so call this once per object.
    if (!object.get<RectTransform>()) object.add<RectTransform>();
    Canvas& c = object.add<Canvas>();
    c.referenceResolution = referenceResolution;
    c.sortOrder = sortOrder;
    return c;
}

Object& canvas(Scene& scene, std::string name, glm::vec2 referenceResolution, int sortOrder) {
    Object& o = scene.create(std::move(name));
    addCanvas(o, referenceResolution, sortOrder);
    return o;
}

Canvas& worldCanvas(Object& parent, std::string name, glm::vec2 size) {
    Object& o = element(parent, std::move(name), Placement::sized(size));
    // The size lives in the RectTransform, where rootRect reads it. The render mode that counts is
    // the outermost canvas's, so below a screen-space canvas this one would not act as a world
    // board.
    Canvas& c = o.add<Canvas>();
    c.renderMode = Canvas::RenderMode::WorldSpace;
    return c;
}

Object& element(Object& parent, std::string name, const Placement& at) {
    Object& o = parent.createChild(std::move(name));
    at.applyTo(o.add<RectTransform>());
    return o;
}

Object& panel(Object& parent, std::string name, const Placement& at, glm::vec4 colour) {
    return image(parent, std::move(name), at, colour).object();
}

Image& image(Object& parent, std::string name, const Placement& at, glm::vec4 colour, std::string sprite) {
    Image& img = element(parent, std::move(name), at).add<Image>();
    img.colour = colour;
    img.sprite = std::move(sprite);
    return img;
}

Text& label(Object& parent, std::string name, std::string text, const Placement& at, int fontSize, Alignment alignment,
            glm::vec4 colour) {
    Text& t = element(parent, std::move(name), at).add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.colour = colour;
    return t;
}

Button& button(Object& parent, std::string name, std::string caption, const Placement& at, std::function<void()> onClick,
               glm::vec4 colour) {
    Object& o = image(parent, std::move(name), at, colour).object();
    Button& b = o.add<Button>();
    // An empty std::function throws when called, so it is never added as a listener.
    if (onClick) b.onClick.add(std::move(onClick));
    if (!caption.empty()) darkLabel(o, "Text", std::move(caption), Placement::fill(), Alignment::MiddleCenter);
    return b;
}

Slider& slider(Object& parent, std::string name, const Placement& at, float min, float max, float value) {
    Object& o = element(parent, std::move(name), at);
    image(o, "Background", Placement::fill(), kTrack);
    image(o, "Fill", {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f)}, kFill);
    // Anchored to the left edge and stretched in height: 16 units wide and 8 taller than the
    // slider itself.
    image(o, "Handle", {{0.0f, 0.0f}, {0.0f, 1.0f}, glm::vec2(0.5f), glm::vec2(0.0f), {16.0f, 8.0f}});
    Slider& s = o.add<Slider>();
    // The range goes first, so the value is set with the caller's limits in place.
    s.setRange(min, max);
    s.setValueWithoutNotify(value);
    return s;
}

Toggle& toggle(Object& parent, std::string name, std::string caption, const Placement& at, bool on) {
    // A clear image over the whole row, so a press on the caption flips it too.
    Object& o = image(parent, std::move(name), at, glm::vec4(0.0f)).object();
    // Taken from the placement's size, not from a laid-out rectangle, so the row needs a fixed
    // height: 30 gives a box of 30 by 30.
    const float box = at.size.y;
    Object& background = image(o, "Background", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, glm::vec2(0.0f), {box, box}}).object();
    image(background, "Checkmark", Placement::fill(box * 0.2f), kFill);
    // Stretched over the row, then narrowed by 1.2 boxes and moved right by half of that. With a
    // box of 30 the label is 36 narrower and shifted 18, so it starts at 36, 6 past the box, and
    // still ends at the row's right edge.
    darkLabel(o, "Label", std::move(caption), {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), {box * 0.6f, 0.0f}, {-box * 1.2f, 0.0f}},
              Alignment::MiddleLeft);
    Toggle& t = o.add<Toggle>();
    t.setIsOnWithoutNotify(on);
    return t;
}

Dropdown& dropdown(Object& parent, std::string name, const Placement& at, std::vector<std::string> options, int value) {
    Object& o = image(parent, std::move(name), at).object();
    darkLabel(o, "Label", {}, Placement::fill(6.0f), Alignment::MiddleLeft);
    Dropdown& d = o.add<Dropdown>();
    // The options go in before the value, which picks one of them.
    d.options = std::move(options);
    d.setValueWithoutNotify(value);
    return d;
}

InputField& inputField(Object& parent, std::string name, const Placement& at, std::string placeholder) {
    Object& o = image(parent, std::move(name), at).object();
    darkLabel(o, "Text", {}, Placement::fill(6.0f), Alignment::MiddleLeft);
    // Shares the rectangle and alignment of "Text", so the hint stands just where typed text will;
    // half alpha and italics tell the two apart.
    Text& hint = darkLabel(o, "Placeholder", std::move(placeholder), Placement::fill(6.0f), Alignment::MiddleLeft);
    hint.colour.a = 0.5f;
    hint.style = Text::Style::Italic;
    darkLabel(o, "Count", {}, Placement::fill(6.0f), Alignment::MiddleRight);
    return o.add<InputField>();
}

}  // namespace kf::ui
