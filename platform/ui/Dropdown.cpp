/*
 * Keeps a chosen index, mirrors its text into the child named "Label", and builds the open list
 * anew on each show(). An open list is two children, a blocker over the whole canvas and the list
 * itself, both held as ObjectRefs. Clicks on an item or on the blocker end in hide(), which
 * destroys both. Changing the options while the list is open does not rebuild its rows.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kf::ui {

namespace {
// The open list draws over everything else on screen, its blocker just beneath it.
constexpr int kListSortOrder = 30000;
// Pointer hits go from the highest sort order down, so a click on an item must meet the list
// before the blocker.
constexpr int kBlockerSortOrder = kListSortOrder - 1;

Canvas& overlayCanvas(Object& o, int sortOrder) {
    Canvas& c = o.add<Canvas>();
    c.overrideSorting = true;
    c.sortOrder = sortOrder;
    return c;
}
}  // namespace

int Dropdown::clampIndex(int index) const {
    // With no options 0 is not a usable index, so readers of value_ must test for empty options
    // first.
    if (options.empty()) return 0;
    return std::clamp(index, 0, int(options.size()) - 1);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshShownValue();
}

void Dropdown::setValue(int index) {
    const int v = clampIndex(index);
    // The comparison uses the clamped index: with three options and index 2 chosen, setValue(7)
    // becomes 2 and calls no handler.
    if (v == value_) return;
    // Value and label change before the handlers run, so a handler reading value() gets the new
    // choice.
    setValueWithoutNotify(v);
    onValueChanged.invoke(value_);
}

void Dropdown::refreshShownValue() {
    // The options may have shrunk since the value was set; this correction does not call
    // onValueChanged.
    value_ = clampIndex(value_);
    if (Object* label = object().findChild("Label"))
        if (Text* t = label->get<Text>()) t->text = options.empty() ? std::string() : options[std::size_t(value_)];
}

void Dropdown::awake() { refreshShownValue(); }

void Dropdown::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    if (expanded()) hide();
    else show();
}

void Dropdown::show() {
    if (expanded() || !object().inScene()) return;
    const RectTransform* own = object().get<RectTransform>();
    const Canvas* canvas = Canvas::of(object());
    if (!own || !canvas) return;

    // A transparent sheet over the whole canvas: a click beside the list closes it.
    Object& blocker = scene().create("Blocker", &object());
    RectTransform& br = blocker.add<RectTransform>();
    const Rect whole = canvas->root().rootRect();
    const Rect mine = own->rect();
    br.anchorMin = br.anchorMax = br.pivot = glm::vec2(0.0f);
    // The anchors sit at the dropdown's lower left corner, so the offset leads back to the
    // canvas's: with corners at (300, 200) and (0, 0) it is (-300, -200).
    br.anchoredPosition = whole.min - mine.min;
    br.sizeDelta = whole.size;
    overlayCanvas(blocker, kBlockerSortOrder);
    // Hit tests do not look at colour, so a fully clear image still catches the click.
    blocker.add<Image>().colour = glm::vec4(0.0f);
    Ref<Dropdown> self(this);
    blocker.add<Button>().onClick.add([self] {
        if (self) self->hide();
    });
    blocker_ = &blocker;

    // The pivot at the list's top meets the dropdown's bottom edge, so the list hangs below it at
    // the same width; three options of 30 units make it 90 tall.
    Object& list = element(object(), "Dropdown List",
                           {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, itemHeight * float(options.size())}});
    overlayCanvas(list, kListSortOrder);
    list.add<Image>().colour = listColour;
    buildItems(list);
    list_ = &list;
}

void Dropdown::buildItems(Object& list) {
    Ref<Dropdown> self(this);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Rows are placed down from the list's top edge: at 30 units each, "Item 2" starts 60
        // below it.
        const Placement row{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -itemHeight * float(i)}, {0.0f, itemHeight}};
        Button& item = button(list, "Item " + std::to_string(i), options[i], row, [self, i] {
            if (!self) return;
            self->setValue(int(i));
            self->hide();
        }, listColour);
        if (Object* caption = item.object().findChild("Text"))
            if (Text* t = caption->get<Text>()) {
                t->colour = itemTextColour;
                t->fontSize = itemFontSize;
            }
    }
}

void Dropdown::hide() {
    // Clearing each ref makes expanded() false at once, before the objects are freed, and lets
    // hide() on a closed list do nothing.
    for (ObjectRef* part : {&list_, &blocker_}) {
        if (Object* o = part->get()) {
            o->setActive(false);  // gone from the pointer at once; freed at the frame's end
            scene().destroy(*o);
        }
        *part = {};
    }
}

}  // namespace kf::ui
