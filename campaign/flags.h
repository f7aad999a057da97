#pragma once
#include <array>

#include "campaign/PerLevelComponent.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The flag that flies over the level (levels 1 to 25; later levels fly none).
class flags : public kf::ComponentOf<flags, PerLevelComponent> {
public:
    kf::ObjectRef sweden, belgium, holland, italy, germany, france, uk, spain, russia, usa;

    void awake() override { readLevel(); }
    // Hides all ten, then shows the level's flag.
    void start() override;
    void FlagImplementation();

private:
    std::array<kf::ObjectRef*, 10> all();
};

}  // namespace keepfall
