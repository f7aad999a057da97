#pragma once

#include "platform/core/EngineSystem.h"

namespace kf {

// Keeps the store's queued writes going to the storage: one slice a frame, at the end of
// the frame (before StoreNotice, which then shows what still waits). A slice never waits
// for a lock, so a save file another program holds costs the frame nothing.
class StoreWriter final : public EngineSystem {
public:
    void endFrame(Engine& engine) override;
};

} // namespace kf
