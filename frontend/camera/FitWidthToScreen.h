#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Keeps a width of the scene in view on every screen shape: on a screen
// narrower than the scene was framed for, the camera on this object widens
// its view (its orthographic size, or its vertical field of view) until
// `halfWidth` world units show on each side of its centre at `distance` in
// front of it. On a wider screen the view stays as the scene set it.
class FitWidthToScreen : public kf::ComponentOf<FitWidthToScreen> {
public:
    float halfWidth = 10.0f;
    float tallHalfWidth = 0.0f;  // on a screen taller than wide, the width kept there (0: halfWidth)
    float distance = 10.0f;  // perspective cameras: how far ahead the width must show

    void start() override;
    void lateUpdate() override;

private:
    float sceneSize_ = 0.0f;  // the view the scene set, kept for wide screens
    float sceneFieldOfView_ = 0.0f;
};

}  // namespace keepfall
