/*
 * Each call looks the object up again through its handle, so once the object is gone it simply
 * counts as hidden.
 */
#include "platform/core/Shown.h"

#include "platform/core/Object.h"

namespace kf {

void setShown(const ObjectRef& object, bool shown) {
    if (Object* o = object.get()) o->setActive(shown);
}

bool shown(const ObjectRef& object) {
    const Object* o = object.get();
    return o && o->activeSelf();
}

bool showing(const ObjectRef& object) {
    const Object* o = object.get();
    return o && o->activeInHierarchy();
}

}  // namespace kf
