#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf::ui {

// Something an interface element draws: an image or a text. The renderer
// draws drawColour() multiplied by the alpha of the canvas groups above.
class Graphic : public Component {
public:
    glm::vec4 colour{1.0f};
    // Set by a Selectable on the same object (normal, highlighted, pressed, disabled).
    glm::vec4 tint{1.0f};
    // Whether the pointer can hit this element (see EventSystem).
    bool raycastTarget = true;

    glm::vec4 drawColour() const { return colour * tint; }
};

}  // namespace kf::ui
