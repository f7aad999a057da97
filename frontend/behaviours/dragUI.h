#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerEvents.h"

namespace kf::ui {
class RectTransform;
}

namespace keepfall {

// Moves an interface element with pointer drags: this one, its parent, its
// first child or its root. Without such an element drags do nothing.
class dragUI : public kf::ComponentOf<dragUI>, public kf::ui::DragHandler {
public:
    enum class DragObject { thisObject = 0, parentObject = 1, childObject = 2, rootObject = 3 };

    DragObject dragObject = DragObject::thisObject;
    kf::Ref<kf::ui::RectTransform> dragTransform;

    void start() override;
    void onDrag(const kf::ui::PointerEventData& e) override;

private:
    kf::Object* chosenObject() const;
};

}  // namespace keepfall
