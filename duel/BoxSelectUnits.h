#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace kf::ui

namespace keepfall::duel {

class CastleMultiplayer;
class GameUI;

// The drag box of a duel castle: while it is switched on (selection mode) a
// drag with the primary button draws a rectangle and marks this player's own
// units inside it as selected. A drag only adds to the selection.
class BoxSelectUnits : public kf::ComponentOf<BoxSelectUnits> {
public:
    kf::Ref<kf::ui::Image> box;
    kf::Ref<kf::ui::Canvas> canvas;
    glm::vec3 startPos{0.0f};  // screen pixels where the drag began
    kf::Ref<kf::ui::RectTransform> boxTransform;
    bool isSelecting = false;
    std::string targetTag;  // tag of this player's own units

    void Initialize(GameUI& gameUI, CastleMultiplayer& castle);
    void update() override;

private:
    bool touchMovesUnits() const;
    void placeBox(glm::vec2 centre, glm::vec2 size);
    void selectInside(glm::vec2 low, glm::vec2 high);
};

}  // namespace keepfall::duel
