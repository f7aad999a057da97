#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/Troop.h"
#include "frontend/camera/FieldTap.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Overlay.h"
#include "platform/physics/RaycastHit.h"

namespace kf {
class Prefab;
}

namespace keepfall {

class Character;

// The player's side of a single-player battle: the gold purse and its income,
// the unit buttons, deploying units on the ground, selecting them with a drag
// box, and the bomb. Sits on the object named "Manager" next to the battle
// manager.
class CharacterManager : public kf::ComponentOf<CharacterManager> {
public:
    static constexpr int kFirstRowLastIndex = 10;  // buttons 0-10 in the first row, 11 on in the second
    static constexpr int kGoldPerTick = 100;

    // Class-wide: one value per engine for its whole run.
    struct ClassWide {
        std::int32_t gold = 0;
        std::int32_t startGold = 500;
        bool selectionMode = false;
        kf::ObjectRef target;  // the move-target marker, "target"
        glm::vec3 clickedPos{0.0f};
    };
    static ClassWide& classWide(kf::Engine& engine);
    static std::int32_t& gold(kf::Engine& engine) { return classWide(engine).gold; }
    static std::int32_t& startGold(kf::Engine& engine) { return classWide(engine).startGold; }
    static bool& selectionMode(kf::Engine& engine) { return classWide(engine).selectionMode; }
    static kf::ObjectRef& target(kf::Engine& engine) { return classWide(engine).target; }
    static glm::vec3& clickedPos(kf::Engine& engine) { return classWide(engine).clickedPos; }

    // Scene values.
    std::vector<Troop> troops;
    const kf::Prefab* button = nullptr;
    glm::vec4 buttonHighlight{1.0f, 0.85f, 0.2f, 1.0f};
    bool highlightSelectedButton = true;
    const kf::Prefab* newUnitEffect = nullptr;
    std::string cursorTexture, cursorTexture1;  // cursors outside and inside selection mode
    kf::OverlayStyle rectangleStyle;
    float bombLoadingSpeed = 0.05f;
    float BombRange = 20.0f;  // diameter in world units; also the marker's cone angle in degrees
    const kf::Prefab* bombExplosion = nullptr;
    bool mobileDragInput = false;
    bool originalPreviewSize = true;
    int dragPreviewSize = 80;

    // Run-time state.
    int selectedUnit = 0;
    std::vector<kf::ObjectRef> knights;
    float bombProgress = 0.0f;
    bool isPlacingBomb = false;
    glm::vec2 mouseDownPos{0.0f}, mouseLastPos{0.0f};
    bool visible = false;
    bool isDown = false;
    bool canDrag = false;
    kf::ObjectRef dragPreview;
    kf::ObjectRef characterParent, selectButton, characterList, characterList2, goldText, addedGoldText,
        goldWarning, bombLoadingBar, bombButton, bombRange;
    void awake() override;
    void start() override;
    void update() override;
    void onOverlay(kf::Overlay& overlay) override;

    void addCharacterButtons();
    void selectUnit(int unit);
    void selectCharacters();
    void placeBomb();
    void AddGold();
    void CreateUnit(const kf::RaycastHit& hit);
    bool IsPointerOverUIObject() const;

    // The price of the chosen unit type (none for an index outside the list).
    std::optional<std::int32_t> selectedPrice() const;
    // The selection rectangle in overlay coordinates (top-down), as drawn.
    glm::vec4 selectionRect() const;

private:
    FieldTap fieldTap_;  // by touch a deploy waits to see whether a pinch begins

    kf::Routine addedGoldRoutine();
    kf::Routine goldWarningRoutine();
    void chargeBomb();
    void handleClick(const std::optional<kf::RaycastHit>& hit, bool overUI);
    void detonate(const glm::vec3& point);
    void showRangeMarker(const std::optional<kf::RaycastHit>& hit, bool overUI);
    void trackSelectionBox();
    void refreshKnights();
    void tintButtons();
    void releaseDrag(const std::optional<kf::RaycastHit>& hit);
    void followDrag();
    void startDragPreview(int unit);
    void deselectAll();
    void setOutline(const kf::ObjectRef& button, bool on);
    bool mobilePresent() const;
    bool touchOverUI() const;
};

}  // namespace keepfall
