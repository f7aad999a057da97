#pragma once
#include "platform/core/Component.h"

namespace kf::ui {

// Fades and locks a whole subtree of the interface: its alpha multiplies every
// graphic below (the start panel's fade), interactable=false disables every
// Selectable below, blocksRaycasts=false lets the pointer through.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    void setAlpha(float alpha);  // clamped to 0..1

    // The combined effect of every enabled group at or above an object.
    static float alphaAt(const Object& object);
    static bool interactableAt(const Object& object);
    static bool blocksRaycastsAt(const Object& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace kf::ui
