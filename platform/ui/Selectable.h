#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace kf::ui {

// The tints of an interactive element's graphic in each of its states: a
// pointer over it dims it a step, a press two steps, so both read at a glance.
struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.84f, 0.84f, 0.84f, 1.0f};
    glm::vec4 pressed{0.64f, 0.64f, 0.64f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the interactive widgets: hover and press state from pointer events,
// and the state's tint on the Graphic of the same object.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    ColorBlock colors;

    // Its own flag, the component enabled and every canvas group above allowing it.
    bool isInteractable() const;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    State state() const;
    glm::vec4 stateColour() const;
    // Writes the state's tint into the object's Graphic (also done every late update).
    void applyTint();

    void lateUpdate() override { applyTint(); }
    void onPointerEnter(const PointerEventData& e) override;
    void onPointerExit(const PointerEventData& e) override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace kf::ui
