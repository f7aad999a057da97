#include "frontend/behaviours/TallScreenPlace.h"

#include "platform/core/Engine.h"

namespace keepfall {

void TallScreenPlace::start() {
    widePosition_ = transform().position();
    wideScale_ = transform().localScale();
    tallShown_.reset();
    lateUpdate();
}

// Every frame: a window can turn or change its shape at any time.
void TallScreenPlace::lateUpdate() {
    const kf::Screen& screen = engine().screen();
    const bool tall = screen.height > screen.width;
    if (tallShown_ == tall) return;
    transform().setPosition(tall ? tallPosition : widePosition_);
    if (tallScale) transform().setLocalScale(tall ? *tallScale : wideScale_);
    if (kf::Object* o = wideOnly.get()) o->setActive(!tall);
    if (kf::Object* o = tallOnly.get()) o->setActive(tall);
    tallShown_ = tall;
}

}  // namespace keepfall
