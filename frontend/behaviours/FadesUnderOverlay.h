#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The boards of interface lying in the scene are drawn after its meshes, so a
// fading overlay in front of them would not hide them: this fades the
// canvas group on its own object out as the overlay's colour fades in.
class FadesUnderOverlay : public kf::ComponentOf<FadesUnderOverlay> {
public:
    kf::ObjectRef overlay;  // carries the MeshRenderer whose alpha fades in

    void lateUpdate() override;
};

}  // namespace keepfall
