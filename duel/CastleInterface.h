#pragma once
#include <cstddef>
#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace keepfall::duel {

class CastleMultiplayer;
class GameUI;

// What a duel castle shows of itself on its player's interface: the side
// colours, the unit buttons and the chosen type, the gold, both castles'
// strengths and the short warnings. A view of the castle, made where it is
// needed; the castle keeps every value.
class CastleInterface {
public:
    explicit CastleInterface(CastleMultiplayer& castle) : castle_(castle) {}

    void colourStrengthBars(GameUI& ui) const;
    void showStartValues(GameUI& ui) const;
    void colourFlags() const;
    void makeUnitButtons() const;
    // The colours again, once the roles have passed to the other player.
    void repaint() const;
    void bindButtons() const;
    void selectUnit(int unit) const;
    void updateUnitButtons() const;
    void showGold(GameUI& ui) const;
    // Both strengths, from the master's count on the master and its stream between packets on the client.
    void showStrengths() const;
    void goldWarning() const;
    void enemySide(int side) const;
    // `element` in sight for `seconds`, then hidden again.
    static kf::Routine flash(kf::ObjectRef element, float seconds);

private:
    // Whether a side is painted in the master's colour: the side of the room's creator is.
    bool redSide(bool mastersSide) const;
    const std::string& buttonImageOf(std::size_t type) const;
    void pressUnitButton(int type) const;
    void showPartStrengths(GameUI& ui) const;
    void showStrengthValues(GameUI& ui, float own, float ownStart, float other, float otherStart) const;
    void predictStrengths() const;

    CastleMultiplayer& castle_;
};

}  // namespace keepfall::duel
