#pragma once
#include <memory>

#include "platform/core/Engine.h"

namespace kf {

// What the classes of a game share, one per engine, made on first use and
// kept for the engine's life: two engines in one process (a local duel, a
// test) each have their own and never see the other's.
template <typename T>
T& engineShared(Engine& engine) {
    if (T* shared = engine.service<T>()) return *shared;
    auto made = std::make_shared<T>();
    T& ref = *made;
    engine.provide<T>(std::move(made));
    return ref;
}

}  // namespace kf
