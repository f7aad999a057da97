/*
 * Picks the element to move once, in start(), and adds each drag's pointer movement to its
 * position. A later change of dragObject or of the hierarchy does not alter the choice.
 */
#include "frontend/behaviours/dragUI.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

kf::Object* dragUI::chosenObject() const {
    switch (dragObject) {
        case DragObject::thisObject: return &object();
        case DragObject::parentObject: return transform().parent();
        case DragObject::childObject: {
            const auto& children = transform().children();
            return children.empty() ? nullptr : children.front();
        }
        case DragObject::rootObject: {
            // An object without a parent is its own root.
            kf::Object* root = &object();
            while (kf::Object* up = root->transform().parent()) root = up;
            return root;
        }
    }
    return nullptr;
}

void dragUI::start() {
    kf::Object* chosen = chosenObject();
    // Stays null without a chosen object or a RectTransform on it, which onDrag() checks.
    dragTransform = chosen ? chosen->get<kf::ui::RectTransform>() : nullptr;
}

void dragUI::onDrag(const kf::ui::PointerEventData& e) {
    if (kf::ui::RectTransform* rect = dragTransform.get()) rect->setPosition(rect->position() + e.delta);
}

}  // namespace keepfall
