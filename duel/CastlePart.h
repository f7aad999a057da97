#pragma once
#include <string>

#include "platform/core/ObjectRef.h"

namespace kf {
class Prefab;
}

namespace keepfall::duel {

// One destructible part of a duel castle: a direct child of the castle.
struct CastlePart {
    kf::ObjectRef castlePart;               // the intact part
    const kf::Prefab* fractured = nullptr;  // the broken version shown once it falls
    float strength = 0.0f;                  // remaining hit points
    bool destroyed = false;
    // The part's object name among the castle's children: a template cannot
    // hold a handle to its own child, so each copy finds its part by name.
    std::string partName;
};

}  // namespace keepfall::duel
