/*
 * Fills the battle's title labels from the level's look, changing neither unless both texts exist
 * and skipping a label that isn't linked.
 */
#include "campaign/CityNames.h"

#include "campaign/LevelLook.h"
#include "platform/ui/Text.h"

namespace keepfall {

void CityNames::TitleImplementation() {
    const std::optional<std::string_view> city = LevelLook::city(nextLevell);
    const std::optional<std::string> title = LevelLook::title(nextLevell);
    if (!city || !title) return;
    if (MissionTextName) MissionTextName->text = std::string(*city);
    if (LevelTextName) LevelTextName->text = *title;
}

}  // namespace keepfall
