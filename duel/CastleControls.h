#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace keepfall::duel {

class CastleMultiplayer;
class Unit;

// A player's hands on its own duel castle: each frame's pointer and keys,
// deploying where the pointer meets the ground, the bomb's charge and aim,
// selection mode and move orders. On the client a deploy, a bomb or an order
// goes to the master as a request. A view of the castle, made where it is needed.
class CastleControls {
public:
    explicit CastleControls(CastleMultiplayer& castle) : castle_(castle) {}

    void ownerFrame() const;
    void trySpawn() const;
    bool canSpawn(float xPos) const;
    void placeBomb() const;
    void updateBombRange() const;
    void spawnBombMaster(const glm::vec3& position) const;
    void changeSelectionMode() const;
    void clearSelection() const;
    void checkSelectionModeLabel() const;
    static void moveSelected(const glm::vec3& targetPosition, const std::vector<Unit*>& units);

private:
    bool pointerOverInterface() const;
    bool touchControls() const;
    bool bombArmed() const;
    void chargeBomb() const;
    void moveOrder() const;

    CastleMultiplayer& castle_;
};

}  // namespace keepfall::duel
