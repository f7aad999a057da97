/*
 * Finds what a player can see on the screen and reports, in readable lines, where it is laid out
 * badly. visibleElements gathers the elements with their screen rectangles, a text's being shrunk
 * to its estimated letters, and layoutFaults compares each with the window, its panel and the
 * elements after it. The list's order carries meaning: a later element is taken to be drawn over
 * an earlier one. Text is measured from a small table of letter widths, so no font is needed and
 * the results are estimates.
 */
#include "tests/frontend/LayoutCheck.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/console/InterfaceProbe.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace keepfall::test {

namespace {

constexpr float kSlack = 0.5f;  // pixels: rounding, never a fault

// Widths of the default face's letters, in font sizes: narrow marks, digits,
// capitals, small letters; bold is wider.
float advance(unsigned char c, bool bold) {
    // The width for whatever the table doesn't name, including a character outside ASCII, which is
    // counted by its first byte.
    float w = 0.6f;
    // The narrow marks must be tried before the small letters, or 'i' and 'l' would get the wider
    // 0.58.
    if (c == ' ') w = 0.32f;
    else if (std::string_view(".,:;'!|il").find(char(c)) != std::string_view::npos) w = 0.3f;
    else if (c >= '0' && c <= '9') w = 0.64f;
    else if (c >= 'A' && c <= 'Z') w = 0.7f;
    else if (c >= 'a' && c <= 'z') w = 0.58f;
    return bold ? w * 1.1f : w;
}

// For example "Ab" at size 20 is (0.7 + 0.58) * 20 = 25.6 wide, and 28.16 in bold.
float wordWidth(std::string_view word, float size, bool bold) {
    float w = 0.0f;
    for (unsigned char c : word)
        if ((c & 0xC0) != 0x80) w += advance(c, bold) * size;  // one advance per UTF-8 character
    return w;
}

// The extent is in the units of the text's own box, not in screen pixels, and may be larger than
// the box when `fits` is false.
struct Ink {
    glm::vec2 extent{0.0f};
    bool fits = true;
};

// Lines broken at '\n' and wrapped at spaces to the box's width, as the renderer lays them out.
Ink inkAt(const std::string& text, float size, bool bold, float lineSpacing, glm::vec2 box) {
    Ink ink;
    int lines = 0;
    std::istringstream paragraphs(text);
    // An empty paragraph between two breaks still takes a line, while a single break at the very
    // end adds none.
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        ++lines;
        float line = 0.0f;
        std::istringstream words(paragraph);
        for (std::string word; words >> word;) {
            const float w = wordWidth(word, size, bold);
            // A word is never split, so one wider than the box fails the fit, yet it is still
            // measured.
            if (w > box.x + kSlack) ink.fits = false;
            const float joined = line > 0.0f ? line + advance(' ', bold) * size + w : w;
            // In a box 100 wide at size 20, a line of 70, a space of 6.4 and a word of 30 make
            // 106.4, so the word starts a new line of 30. The first word of a line never wraps,
            // which would only leave an empty line.
            if (line > 0.0f && joined > box.x + kSlack) {
                ++lines;
                line = w;
            } else {
                line = joined;
            }
            ink.extent.x = std::max(ink.extent.x, line);
        }
    }
    // Even a text without lines is one line high. Two lines at size 20 and spacing 1 take 2 * 20 *
    // 1.17 = 46.8.
    ink.extent.y = float(std::max(lines, 1)) * size * 1.17f * lineSpacing;
    if (ink.extent.y > box.y + kSlack) ink.fits = false;
    return ink;
}

// At the size the renderer would draw: its own, or with best fit the largest that fits.
Ink inkOf(const kf::ui::Text& t, glm::vec2 box) {
    const bool bold = t.style == kf::ui::Text::Style::Bold || t.style == kf::ui::Text::Style::BoldItalic;
    if (!t.bestFit) return inkAt(t.text, float(t.fontSize), bold, t.lineSpacing, box);
    // Sizes are tried from the largest down, so the first that fits is the answer. The smallest is
    // left to the last line, which returns it whether it fits or not; its `fits` then tells the
    // caller.
    for (int size = t.maxFontSize; size > t.minFontSize; --size)
        if (Ink ink = inkAt(t.text, float(size), bold, t.lineSpacing, box); ink.fits) return ink;
    return inkAt(t.text, float(t.minFontSize), bold, t.lineSpacing, box);
}

// A text's letters inside its on-screen rectangle, placed as its alignment places them.
void placeLetters(LayoutElement& e, const kf::ui::Text& t) {
    const glm::vec2 box = t.object().get<kf::ui::RectTransform>()->rect().size;
    // An empty box would mean a division by zero below; the element then keeps the rectangles it
    // came with.
    if (box.x <= 0.0f || box.y <= 0.0f) return;
    const Ink ink = inkOf(t, box);
    // Cut to the box, so that letters too many for it are reported once through textFits and not
    // also as overlapping the neighbours.
    const glm::vec2 shown = glm::min(ink.extent, box);
    const glm::vec2 toScreen = e.box.size / box;
    e.text = true;
    e.textFits = ink.fits;
    // In a box of 200x50 with ink of 80x20 and alignment factors of 0.5, the letters start at (60,
    // 15). Drawn at twice the size, that is 120 and 30 pixels from the box's corner.
    e.rect = {e.box.min + (box - shown) * kf::ui::alignmentFactors(t.alignment) * toScreen, shown * toScreen};
}

bool covers(const kf::ui::Rect& r, const kf::ui::Rect& window) {
    return r.min.x <= window.min.x + kSlack && r.min.y <= window.min.y + kSlack && r.max().x >= window.max().x - kSlack &&
           r.max().y >= window.max().y - kSlack;
}

// A positive slack lets `r` stick out by that much on each side; with 0 it must lie wholly within.
bool inside(const kf::ui::Rect& r, const kf::ui::Rect& outer, float slack) {
    return r.min.x >= outer.min.x - slack && r.min.y >= outer.min.y - slack && r.max().x <= outer.max().x + slack &&
           r.max().y <= outer.max().y + slack;
}

// The shared area must be more than the slack in both directions, so elements that merely touch
// don't count. For separate ones the difference is negative.
bool overlap(const kf::ui::Rect& a, const kf::ui::Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > kSlack && hi.y - lo.y > kSlack;
}

// The walk starts at the parent, so an object is not its own ancestor.
bool isAncestor(const kf::Object& ancestor, const kf::Object& o) {
    for (const kf::Object* p = o.transform().parent(); p; p = p->transform().parent())
        if (p == &ancestor) return true;
    return false;
}

// Here the walk starts at the object itself, so a widget is its own nearest widget.
const kf::Object* nearestWidget(const kf::Object& o) {
    for (const kf::Object* p = &o; p; p = p->transform().parent())
        if (p->get<kf::ui::Selectable>()) return p;
    return nullptr;
}

const kf::Object& rootOf(const kf::Object& o) {
    const kf::Object* r = &o;
    while (r->transform().parent()) r = r->transform().parent();
    return *r;
}

// A flat button of the scene is its holder, or the object with the collider.
const kf::Object& pieceOf(const kf::Object& o) {
    // The whole chain is searched for a holder before colliders are considered, so a holder
    // further up wins over a nearer collider.
    for (const kf::Object* p = &o; p; p = p->transform().parent())
        if (p->name().ends_with(" holder")) return *p;
    for (const kf::Object* p = &o; p; p = p->transform().parent())
        if (p->get<kf::BoxCollider>()) return *p;
    return rootOf(o);
}

// A flat button's caption and rim, and a title's depth copies, are named after it.
std::string_view baseName(std::string_view name) {
    // "Play caption" and "Play rim" both become "Play". The result is a view into the name passed
    // in, which must outlive it.
    for (std::string_view part : {" caption", " rim", " depth"})
        if (const auto at = name.find(part); at != std::string_view::npos) return name.substr(0, at);
    return name;
}

// An object with no canvas and one on a world-space canvas both give false: either way it belongs
// to the scene.
bool onScreenCanvas(const kf::Object& o) {
    const kf::ui::Canvas* canvas = kf::ui::Canvas::of(o);
    return canvas && !canvas->worldSpace();
}

// Decides which overlaps are meant. The names are compared only when both objects belong to the
// scene; on a screen canvas only ancestry or a shared widget relates two elements, so equal names
// don't hide a collision there.
bool partsOfOneAnother(const kf::Object& a, const kf::Object& b) {
    if (isAncestor(a, b) || isAncestor(b, a)) return true;
    const kf::Object* widget = nearestWidget(a);
    if (widget && widget == nearestWidget(b)) return true;
    if (onScreenCanvas(a) || onScreenCanvas(b)) return false;
    const kf::Object& pa = pieceOf(a);
    const kf::Object& pb = pieceOf(b);
    return &pa == &pb || baseName(pa.name()) == baseName(pb.name());
}

// `over`, drawn after `under`, lies wholly on it: a label or a button on a panel.
bool liesOn(const LayoutElement& over, const LayoutElement& under) {
    // A text is never a ground for something else, so anything drawn over letters counts as an
    // overlap.
    return !under.text && inside(over.rect, under.rect, 0.0f);
}

// The panel an element lies on: the nearest shown image above it that is no widget's.
const LayoutElement* panelOf(const LayoutElement& e, const std::vector<LayoutElement>& shown) {
    // Only ancestors in the list can be panels, which leaves out hidden ones and backdrops. The
    // pointer returned leads into `shown`, so the list must not change while it is in use.
    for (const kf::Object* p = e.object->transform().parent(); p; p = p->transform().parent()) {
        if (nearestWidget(*p)) continue;
        for (const LayoutElement& candidate : shown)
            if (candidate.object == p && !candidate.text) return &candidate;
    }
    return nullptr;
}

std::string describe(const kf::ui::Rect& r) {
    std::ostringstream s;
    // Whole pixels, cut off: two rectangles that differ by less than a pixel may read the same in
    // a report.
    s << "[" << int(r.min.x) << ", " << int(r.min.y) << " " << int(r.size.x) << "x" << int(r.size.y) << "]";
    return s.str();
}

// An element by its name, a text with its holder's, a board in the scene with what it lies on.
std::string nameOf(const LayoutElement& e) {
    const kf::Object* parent = e.object->transform().parent();
    std::string name = e.object->name();
    // Many labels may share a plain name, so the holder's is put in front: "Start/Text".
    if (parent && e.text) name = parent->name() + "/" + name;
    if (!onScreenCanvas(*e.object) && &rootOf(*e.object) != e.object) name = rootOf(*e.object).name() + ": " + name;
    return "\"" + name + "\" " + describe(e.rect);
}

}  // namespace

std::vector<LayoutElement> visibleElements(kf::Engine& engine, const LayoutOptions& options) {
    const kf::ui::Rect window{{0.0f, 0.0f}, {float(engine.screen().width), float(engine.screen().height)}};
    std::vector<LayoutElement> shown;
    const auto add = [&](const kf::Object& o, const kf::ui::Rect& r) {
        LayoutElement e{&o, r, r};
        if (const auto* t = o.get<kf::ui::Text>()) placeLetters(e, *t);
        shown.push_back(e);
    };
    // Scene boards are added first, then camera views, then the interface, since the list has to
    // run from back to front.
    if (options.sceneElements && kf::Camera::main(engine.scene())) {
        for (const kf::BoxCollider* box : engine.scene().findObjectsOfType<kf::BoxCollider>()) {
            const kf::MeshRenderer* mesh = box->object().get<kf::MeshRenderer>();
            // Below 2 percent opacity a board is taken as unseen. The same limit holds for the
            // interface.
            if (!mesh || !mesh->drawn() || mesh->material().colour.a < 0.02f) continue;
            if (const auto r = kf::screenRectOf(box->object())) add(box->object(), *r);
        }
    }
    // A view drawn into a corner of the screen (the minimap) is an element too.
    for (const kf::Camera* camera : engine.scene().findObjectsOfType<kf::Camera>()) {
        const glm::vec4 r = camera->pixelRect();
        // The viewport (0, 0, 1, 1) is the whole screen and is no element of its own.
        if (camera->viewport != glm::vec4(0, 0, 1, 1)) add(camera->object(), {{r.x, r.y}, {r.z, r.w}});
    }
    for (const kf::ui::DrawItem& item : kf::ui::drawOrder(engine.scene())) {
        const bool world = item.canvas->worldSpace();
        if (world && !options.sceneElements) continue;
        // Both opacities are multiplied, so an element faded together with its group drops out:
        // 0.1 * 0.15 = 0.015 is below the limit.
        if (item.alpha * item.graphic->drawColour().a < 0.02f) continue;
        const auto* text = item.object->get<kf::ui::Text>();
        if (text && text->text.empty()) continue;
        const auto r = kf::screenRectOf(*item.object);
        if (!r) continue;
        // Only an image on a screen canvas can be a backdrop. It throws out the scene boards and
        // camera views gathered so far as well, and isn't listed itself, so it is no panel to what
        // lies on it.
        if (!text && !world && covers(*r, window)) {
            shown.clear();  // a backdrop: what lies beneath is not what the player reads
            continue;
        }
        add(*item.object, *r);
    }
    return shown;
}

std::vector<std::string> layoutFaults(const std::vector<LayoutElement>& shown, kf::ui::Rect window) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const LayoutElement& e = shown[i];
        if (!inside(e.rect, window, kSlack)) faults.push_back(nameOf(e) + " leaves the window " + describe(window));
        if (e.text && !e.textFits) faults.push_back(nameOf(e) + " does not fit its box " + describe(e.box));
        // A panel's edge is given a full pixel of slack, twice that of the window's.
        if (const LayoutElement* panel = panelOf(e, shown); panel && !inside(e.rect, panel->rect, 1.0f))
            faults.push_back(nameOf(e) + " leaves its panel " + nameOf(*panel));
        // Starting at i + 1 looks at each pair once and makes shown[j] the later drawn, the order
        // liesOn needs. A label wholly on its button passes; one that hangs over the edge must be
        // a part of it.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (overlap(e.rect, shown[j].rect) && !liesOn(shown[j], e) && !partsOfOneAnother(*e.object, *shown[j].object))
                faults.push_back(nameOf(shown[j]) + " overlaps " + nameOf(e));
    }
    return faults;
}

std::vector<std::string> layoutFaults(kf::Engine& engine, const LayoutOptions& options) {
    const kf::ui::Rect window{{0.0f, 0.0f}, {float(engine.screen().width), float(engine.screen().height)}};
    return layoutFaults(visibleElements(engine, options), window);
}

kf::ui::Rect boardOnScreen(kf::Engine& engine) {
    const kf::Camera* camera = kf::Camera::main(engine.scene());
    const kf::Object* board = engine.scene().find("Board");
    // Without a camera or a board the result is an empty rectangle.
    if (!camera || !board) return {};
    // The bounds start the wrong way round, so the first corner sets both of them.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // The four corners of the top face, in the board's own space. Each is projected by itself, so
    // the rectangle encloses the board even when it is turned or seen in perspective.
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
            const glm::vec2 p(camera->worldToScreenPoint(board->transform().transformPoint({x, 0.5f, z})));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo, hi - lo};
}

// For callers outside this file, with the same half pixel of slack as the window check.
bool inside(const kf::ui::Rect& r, const kf::ui::Rect& outer) { return inside(r, outer, kSlack); }

}  // namespace keepfall::test
