// A duel unit's target choice on the battle's grid must make exactly the
// choices of a plain scan (nearest by 3-D distance, the first in scene order
// on ties, within minAttackDistance), and the launch force of its arrows
// follows the aim's distance and height.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "duel/Unit.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace keepfall::duel {
namespace {

constexpr const char* kMasterUnit = "M unit";
constexpr const char* kClientUnit = "C unit";

// The rule as a person reads it: every enemy in scene order; a strictly nearer one replaces the best.
kf::Object* referenceTarget(kf::Scene& scene, const Unit& unit) {
    const glm::vec3 me = unit.transform().position();
    kf::Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (kf::Object* o : scene.findWithTag(unit.attackTag)) {
        const float d = glm::distance(me, o->transform().position());
        if (d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best && bestDistance <= unit.minAttackDistance ? best : nullptr;
}

// Units without a room service: their side comes from SetLocalState, as on the client.
class UnitTarget : public ::testing::Test {
protected:
    UnitTarget() {
        engine.scenes().add("field", [](kf::Engine&) {});
        engine.loadSceneNow("field");
    }

    Unit& unit(bool mastersSide, glm::vec3 at, float reach = 10.0f) {
        kf::Object& o = engine.scene().create("unit");
        o.transform().setPosition(at);
        Unit& u = o.add<Unit>();
        u.masterClientUnit = kMasterUnit;
        u.clientUnit = kClientUnit;
        u.minAttackDistance = reach;
        u.health = 1e9f;  // nobody dies of the choices made here
        u.SetLocalState(!mastersSide);  // without a room this player is no master: local is the client's side
        made.push_back(&o);
        return u;
    }
    std::vector<Unit*> units() { return engine.scene().findObjectsOfType<Unit>(); }
    // Any unit still in the scene, shown or hidden; null when none is left.
    Unit* anyUnit() {
        std::erase_if(made, [](const kf::ObjectRef& o) { return !o || o->destroyed(); });
        return made.empty() ? nullptr : made[std::size_t(random.range(0, int(made.size())))]->get<Unit>();
    }

    glm::vec3 randomPosition(int layout) {
        switch (layout) {
            case 0:  // whole numbers: ties, and distances of exactly the reach (3-4-5 in any two axes)
                return {float(random.range(-6, 7)), float(random.range(0, 2)) * 4.0f, float(random.range(-6, 7))};
            case 1: return {random.range(-40.0f, 40.0f), random.range(0.0f, 3.0f), random.range(-25.0f, 25.0f)};
            case 2: {  // small far clusters with wide empty stretches between them
                static constexpr glm::vec2 centres[] = {{-80, -40}, {70, -10}, {-6, 60}, {90, 78}};
                const glm::vec2 c = centres[random.range(0, 4)];
                return {c.x + float(random.range(-3, 4)), float(random.range(0, 3)), c.y + float(random.range(-3, 4))};
            }
            default:  // a crowd stacked in height: the grid's cells lie flat, distances do not
                return {random.range(-3.0f, 3.0f), float(random.range(0, 12)), random.range(-3.0f, 3.0f)};
        }
    }

    void expectSameChoices(int step) {
        for (Unit* u : units()) {
            kf::Object* want = referenceTarget(engine.scene(), *u);
            ASSERT_EQ(u->findTarget(), want) << "step " << step;
        }
    }

    kf::Engine engine;
    kf::Random random{13};
    std::vector<kf::ObjectRef> made;
};

TEST_F(UnitTarget, TheReachIsInclusiveAndTiesGoToTheFirstFound) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> enemies;  // in scene order
        int want;                        // index into enemies, -1 for none
    };
    const Case cases[] = {
        {"exactly at the reach", {{6, 0, 8}}, 0},
        {"just beyond it", {{6, 0, 8.001f}}, -1},
        {"exactly at the reach in height", {{0, 10, 0}}, 0},
        {"two at one distance: the first", {{0, 0, -7}, {7, 0, 0}}, 0},
        {"the same two the other way round", {{7, 0, 0}, {0, 0, -7}}, 0},
        {"the nearer one, later", {{0, 0, 9}, {0, 3, 4}, {3, 0, 4}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("field");
        Unit& me = unit(true, {0, 0, 0});
        std::vector<kf::Object*> enemies;
        for (const glm::vec3& at : c.enemies) enemies.push_back(&unit(false, at).object());
        engine.frame(0.02);
        EXPECT_EQ(me.findTarget(), c.want < 0 ? nullptr : enemies[std::size_t(c.want)]);
    }
}

TEST_F(UnitTarget, GridMatchesAPlainScanOverRandomLayoutsAndEvents) {
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        engine.loadSceneNow("field");
        made.clear();
        const int layout = trial % 4;
        const int perSide = 3 + random.range(0, 50);
        for (int i = 0; i < perSide; ++i) {
            unit(true, randomPosition(layout), float(random.range(3, 12)));
            unit(false, randomPosition(layout), float(random.range(3, 12)));
        }
        engine.frame(0.02);
        for (int step = 0; step < 30; ++step) {
            Unit* someone = anyUnit();
            if (!someone) break;
            switch (random.range(0, 5)) {
                case 0:  // the field moves between frames
                    for (Unit* u : units())
                        if (random.range(0, 3) == 0) u->transform().setPosition(randomPosition(layout));
                    engine.frame(0.02);
                    break;
                case 1:  // a unit is gone at the end of the frame
                    engine.scene().destroy(someone->object());
                    engine.frame(0.02);
                    break;
                case 2:  // a unit changes sides within the frame: choices see it at once
                    someone->SetLocalState(!someone->local);
                    break;
                case 3:  // one more unit, seen once it is in the field
                    unit(random.range(0, 2) == 0, randomPosition(layout));
                    engine.frame(0.02);
                    break;
                default:  // a unit out of view is no candidate
                    someone->object().setActive(!someone->object().activeSelf());
                    engine.frame(0.02);
                    break;
            }
            expectSameChoices(step);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(UnitArrowForce, GrowsWithTheAimsDistanceAndHeight) {
    struct Case {
        glm::vec3 from, to, force;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 0, std::sqrt(99.0f)}, {0, 75, 550}},  // 10 away, 1 lower
        {{5, 0, 5}, {5, 0, 9}, {0, 48, 220}},         // 4 away, level
        {{0, 0, 0}, {0, 2, std::sqrt(96.0f)}, {0, 210, 550}},  // 10 away, 2 higher
    };
    for (const Case& c : cases) {
        const glm::vec3 force = Unit::arrowForceToward(c.from, c.to);
        EXPECT_NEAR(glm::distance(force, c.force), 0.0f, 1e-3f) << force.x << " " << force.y << " " << force.z;
    }
}

}  // namespace
}  // namespace keepfall::duel
