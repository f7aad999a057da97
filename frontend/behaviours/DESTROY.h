#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Six instruction pages shown one after the other with the game held still;
// dismissing the sixth resumes the game and removes this component (the
// pages stay, hidden). Any page operation pauses again.
class DESTROY : public kf::ComponentOf<DESTROY> {
public:
    kf::ObjectRef image, image2, image3, image4, image5, image6;

    void start() override;
    // Bound to the buttons that dismiss pages one to six.
    void DestroyObject();
    void DestroyObject2();
    void DestroyObject3();
    void DestroyObject4();
    void DestroyObject5();
    void DestroyObject6();

private:
    std::array<kf::ObjectRef*, 6> pages();
    // Hides page `index` (0-based), pauses, shows the next one.
    void turnPage(std::size_t index);
};

}  // namespace keepfall
