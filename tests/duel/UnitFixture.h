#pragma once
#include <limits>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {

// A duel under way, with units the master makes where a test wants them.
class UnitFixture : public DuelFixture {
protected:
    static constexpr int kSoldier = 0, kSpearman = 2, kArcher = 3, kWizard = 7, kSkeleton = -1;

    // A unit that stays where it is put: its agent is off before its first frame.
    Unit& standing(bool mastersSide, int type, const glm::vec3& at) {
        Unit& unit = spawnUnit(mastersSide, type, at);
        unit.object().get<kf::NavAgent>()->setEnabled(false);
        return unit;
    }
    // Steps until the client's copy of a standing unit mirrors the stream (its
    // start delay is over); the copy's agent is off too, so that it does not
    // walk off in its first second as a copy of a walking unit would.
    Unit& mirrored(const Unit& unit) {
        EXPECT_TRUE(duel.stepUntil([&] { return copyOn(duel.client, unit) != nullptr; }));
        copyOn(duel.client, unit)->object().get<kf::NavAgent>()->setEnabled(false);
        EXPECT_TRUE(duel.stepUntil([&] {
            const Unit* copy = copyOn(duel.client, unit);
            return copy && copy->clientStarted && copy->lastSerializeTime != 0.0f;
        }));
        return *copyOn(duel.client, unit);
    }
    // Every unit taken away on both players.
    void clearUnits() {
        for (Unit* unit : units(duel.master)) duel.master.network().destroy(unit->object());
        EXPECT_TRUE(duel.stepUntil([&] { return units(duel.master).empty() && units(duel.client).empty(); }));
    }
    // The nearest active object of a tag by a plain look at each, the first on ties.
    static kf::Object* nearestTagged(const EngineSide& side, const std::string& tag, const glm::vec3& from) {
        kf::Object* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (kf::Object* o : side.scene().findWithTag(tag)) {
            const float d = glm::distance(from, o->transform().position());
            if (d < bestDistance) {
                best = o;
                bestDistance = d;
            }
        }
        return best;
    }
    static bool attacking(const Unit& unit) { return !unit.anims.empty() && unit.anims.front()->getBool("Attacking"); }
};

}  // namespace keepfall::duel::test
