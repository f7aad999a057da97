#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

// A choice among text options. Its child "Label" (a Text, optional) shows the
// chosen option. A click opens the list: a child "Dropdown List" below the
// dropdown, drawn over everything, with one button per option; a click on an
// option chooses it, a click anywhere else closes the list.
class Dropdown : public ComponentOf<Dropdown, Selectable>, public PointerClickHandler {
public:
    std::vector<std::string> options;
    Event<int> onValueChanged;

    // The list's look, in canvas units and colours.
    float itemHeight = 30.0f;
    glm::vec4 listColour{1.0f};
    glm::vec4 itemTextColour{0.2f, 0.2f, 0.2f, 1.0f};
    int itemFontSize = 16;

    int value() const { return value_; }
    void setValue(int index);  // clamped to the options; calls onValueChanged if it changes
    void setValueWithoutNotify(int index);
    // Call after changing options, so the label shows the current one.
    void refreshShownValue();

    bool expanded() const { return bool(list_); }
    void show();
    void hide();

    void awake() override;
    void onPointerClick(const PointerEventData& e) override;

private:
    int clampIndex(int index) const;
    void buildItems(Object& list);

    int value_ = 0;
    ObjectRef list_;
    ObjectRef blocker_;
};

}  // namespace kf::ui
