#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Keeps the camera on its object drawing into an interface element's place
// (a minimap in its corner of the battle interface), so the view keeps the
// element's shape and size on every window instead of a fixed share of it.
class ViewportOnElement : public kf::ComponentOf<ViewportOnElement> {
public:
    kf::ObjectRef element;  // an element with a RectTransform on a screen canvas

    void start() override { lateUpdate(); }
    void lateUpdate() override;
};

}  // namespace keepfall
