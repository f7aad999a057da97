#pragma once

#include "platform/core/ObjectRef.h"

namespace kf {

// Shows or hides an object by its handle (its children with it); nothing when the object is gone.
void setShown(const ObjectRef& object, bool shown);
// Whether the object is there and shown itself, whatever its parents are.
bool shown(const ObjectRef& object);
// Whether the object is there and shows: it and every parent shown.
bool showing(const ObjectRef& object);

}  // namespace kf
