/*
 * Turns a pointer drag into a screen rectangle and selects the player's units inside it.
 * Initialize has to run first, after the castle has tagged its parts, because it takes the
 * interface references and the unit tag from there. Each frame of a drag then redraws the box and
 * tests the units again.
 */
#include "duel/BoxSelectUnits.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/MobileMultiplayer.h"
#include "duel/Unit.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace keepfall::duel {

void BoxSelectUnits::Initialize(GameUI& gameUI, CastleMultiplayer& castle) {
    box = gameUI.selectionBox;
    canvas = gameUI.selectionCanvas;
    boxTransform = box ? box->object().get<kf::ui::RectTransform>() : nullptr;
    if (kf::ui::RectTransform* rect = boxTransform.get()) {
        // Pivot and anchors sit in the middle because placeBox positions the rectangle by its
        // centre.
        rect->pivot = rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    }
    if (box) box->object().setActive(false);
    // The side of the castle's owner, read from the tag its first part was given.
    const kf::Object* firstPart = castle.castleParts.empty() ? nullptr : castle.castleParts.front().castlePart.get();
    targetTag = firstPart && firstPart->tag() == castle.masterClientCastle ? castle.masterClientUnit : castle.clientUnit;
}

bool BoxSelectUnits::touchMovesUnits() const {
    return scene().find(MobileMultiplayer::kObjectName) && DuelShared::of(engine()).selectionModeMove;
}

void BoxSelectUnits::update() {
    const kf::Input& input = engine().input();
    const glm::vec2 pointer = input.mousePosition();
    // When a touch press is a move order no drag begins, but a release still ends one already
    // running.
    if (input.getMouseButtonDown(0) && !touchMovesUnits()) {
        startPos = glm::vec3(pointer, 0.0f);
        isSelecting = true;
        if (box) box->object().setActive(true);
    } else if (input.getMouseButtonUp(0)) {
        isSelecting = false;
        if (box) box->object().setActive(false);
    }
    if (!isSelecting) return;
    const glm::vec2 start(startPos);
    // A drag from (100, 200) to (40, 260) gives centre (70, 230) and size (60, 60), whichever way
    // it was drawn.
    placeBox((start + pointer) * 0.5f, glm::abs(pointer - start));
    selectInside(glm::min(start, pointer), glm::max(start, pointer));
}

void BoxSelectUnits::placeBox(glm::vec2 centre, glm::vec2 size) {
    kf::ui::RectTransform* rect = boxTransform.get();
    if (!rect) return;
    rect->setPosition(centre);
    // Screen pixels into the canvas's own units.
    const float scale = canvas ? canvas->scaleFactor() : rect->scaleFactor();
    // At a scale of 2, a box of 60 pixels becomes 30 canvas units.
    rect->setSize(scale > 0.0f ? size / scale : size);
}

// Running on each frame of the drag, it leaves a unit selected once the box has covered it, even
// if the box shrinks again.
void BoxSelectUnits::selectInside(glm::vec2 low, glm::vec2 high) {
    const kf::Camera* camera = kf::Camera::main(scene());
    if (!camera) return;
    scene().forEachObjectOfType<Unit>([&](Unit& unit) {
        if (unit.object().tag() != targetTag) return;
        const glm::vec2 p(camera->worldToScreenPoint(unit.transform().position()));
        // Edges count as inside.
        if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) unit.selected = true;
    });
}

}  // namespace keepfall::duel
