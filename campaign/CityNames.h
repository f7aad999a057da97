#pragma once
#include "campaign/PerLevelComponent.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Text;
}

namespace keepfall {

// The battle's title: the city fought over and "LEVEL N".
class CityNames : public kf::ComponentOf<CityNames, PerLevelComponent> {
public:
    kf::Ref<kf::ui::Text> MissionTextName;  // the city
    kf::Ref<kf::ui::Text> LevelTextName;    // "LEVEL N"

    void awake() override { readLevel(); }
    void start() override { TitleImplementation(); }
    // Writes both labels; a number outside 1 to 75 leaves the scene's text.
    void TitleImplementation();
};

}  // namespace keepfall
