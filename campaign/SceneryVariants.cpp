/*
 * Reads the stored level on creation and shows that level's one variant, if it has one.
 */
#include "campaign/SceneryVariants.h"

#include <array>

#include "campaign/LevelLook.h"
#include "platform/core/Object.h"
#include "platform/core/Shown.h"

namespace keepfall {

void SceneryVariants::awake() {
    readLevel();
    if (const std::optional<int> variant = LevelLook::sceneryVariant(nextLevell)) showVariant(*variant);
}

void SceneryVariants::showVariant(int variant) {
    const std::array<const kf::ObjectRef*, LevelLook::kVariants> envs{&env1, &env2, &env3, &env4, &env5};
    // Variant 3 shows env3 and hides the rest; a number outside 1 to 5 would hide all five.
    for (int k = 1; k <= LevelLook::kVariants; ++k)
        kf::setShown(*envs[std::size_t(k - 1)], k == variant);
}

}  // namespace keepfall
