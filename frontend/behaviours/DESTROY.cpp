#include "frontend/behaviours/DESTROY.h"

#include "platform/core/Engine.h"
#include "platform/core/Shown.h"

namespace keepfall {

std::array<kf::ObjectRef*, 6> DESTROY::pages() { return {&image, &image2, &image3, &image4, &image5, &image6}; }

void DESTROY::start() {
    const auto all = pages();
    for (std::size_t i = 0; i < all.size(); ++i) kf::setShown(*all[i], i == 0);
    engine().setTimeScale(0.0f);
}

void DESTROY::turnPage(std::size_t index) {
    if (!enabled()) return;  // the sequence is over for this scene
    const auto all = pages();
    kf::setShown(*all[index], false);
    engine().setTimeScale(0.0f);
    kf::setShown(*all[index + 1], true);
}

void DESTROY::DestroyObject() { turnPage(0); }
void DESTROY::DestroyObject2() { turnPage(1); }
void DESTROY::DestroyObject3() { turnPage(2); }
void DESTROY::DestroyObject4() { turnPage(3); }
void DESTROY::DestroyObject5() { turnPage(4); }

void DESTROY::DestroyObject6() {
    if (!enabled()) return;
    kf::setShown(image6, false);
    engine().setTimeScale(1.0f);
    // The engine removes no component: a disabled one is gone for this scene.
    setEnabled(false);
}

}  // namespace keepfall
