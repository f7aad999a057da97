// Target choice on the grid must make exactly the choices of a plain scan of
// every enemy in scene order, whatever the layout and the order of events.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battle/Character.h"
#include "battle/UnitRoster.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace keepfall {
namespace {

// The rule as a person reads it: every enemy in scene order; a strictly nearer
// one replaces the target unless the target is within 2 units.
kf::Object* referenceChoice(kf::Scene& scene, const Character& unit) {
    const glm::vec3 me = unit.transform().position();
    kf::Object* current = unit.currentTarget.get();
    float best = std::numeric_limits<float>::infinity();
    for (kf::Object* o : scene.findWithTag(unit.attackTag)) {
        const float d = glm::distance(me, o->transform().position());
        if (d < best) {
            best = d;
            if (!current || glm::distance(me, current->transform().position()) > 2.0f) current = o;
        }
    }
    return current;
}

class TargetChoice : public ::testing::Test {
protected:
    TargetChoice() {
        engine.scenes().add("field", [](kf::Engine&) {});
        engine.loadSceneNow("field");
    }

    Character& unit(const std::string& tag, glm::vec3 position) {
        kf::Object& o = engine.scene().create(tag + " unit");
        o.setTag(tag);
        o.transform().setPosition(position);
        Character& c = o.add<Character>();
        c.attackTag = tag == "Knight" ? "Enemy" : "Knight";
        return c;
    }
    std::vector<Character*> all() const { return UnitRoster::of(const_cast<kf::Engine&>(engine)).units(); }
    UnitRoster& roster() { return UnitRoster::of(engine); }

    glm::vec3 randomPosition(int layout) {
        switch (layout) {
            case 0: return {float(random.range(-6, 7)), 0.0f, float(random.range(-6, 7))};  // ties and exact 2s
            case 1: return {random.range(-40.0f, 40.0f), 0.0f, random.range(-25.0f, 25.0f)};
            case 3: {  // small far clusters with wide empty stretches between them, ties across them
                static constexpr glm::vec2 centres[] = {{-80, -40}, {70, -10}, {-6, 60}, {90, 78}};
                const glm::vec2 c = centres[random.range(0, 4)];
                return {c.x + float(random.range(-3, 4)), 0.0f, c.y + float(random.range(-3, 4))};
            }
            default: return {random.range(-8.0f, 8.0f), float(random.range(0, 2)) * 0.5f, random.range(-3.0f, 3.0f)};
        }
    }

    // Re-targets through `act`, having worked out first what a plain scan gives each unit.
    template <typename Act>
    void expectSameChoices(const Character* except, Act act) {
        std::vector<std::pair<Character*, kf::Object*>> expected;
        // The one who asks and units out of view keep what they have.
        for (Character* c : all())
            expected.push_back({c, c == except || !c->object().activeInHierarchy() ? c->currentTarget.get()
                                                                                   : referenceChoice(engine.scene(), *c)});
        act();
        for (auto& [c, target] : expected) {
            if (c->currentTarget.get() != target) {
                const glm::vec3 me = c->transform().position();
                auto dist = [&](kf::Object* o) { return o ? glm::distance(me, o->transform().position()) : -1.0f; };
                ADD_FAILURE() << "me " << me.x << "," << me.y << "," << me.z << " got " << dist(c->currentTarget.get())
                              << " want " << dist(target);
            }
            ASSERT_EQ(c->currentTarget.get(), target) << "step " << step;
        }
    }

    kf::Engine engine;
    kf::Random random{7};
    int step = 0;
};

TEST_F(TargetChoice, EqualDistancesGoToTheEarlierUnit) {
    Character& me = unit("Knight", {0, 0, 0});
    kf::Object& first = unit("Enemy", {5, 0, 0}).object();
    unit("Enemy", {-5, 0, 0});
    me.findCurrentTarget();
    EXPECT_EQ(me.currentTarget.get(), &first);
}

TEST_F(TargetChoice, ATargetWithinTwoUnitsIsHeldAgainstANearerOne) {
    Character& me = unit("Knight", {0, 0, 0});
    kf::Object& held = unit("Enemy", {1.5f, 0, 0}).object();
    unit("Enemy", {0, 0, 1.0f});
    me.currentTarget = &held;
    me.findCurrentTarget();
    EXPECT_EQ(me.currentTarget.get(), &held);
}

TEST_F(TargetChoice, TheFirstUnitWithinTwoInSceneOrderWinsOverALaterNearerOne) {
    Character& me = unit("Knight", {0, 0, 0});
    kf::Object& far = unit("Enemy", {2.5f, 0, 0}).object();
    kf::Object& close = unit("Enemy", {0, 0, 1.5f}).object();
    unit("Enemy", {-1.0f, 0, 0});
    me.currentTarget = &far;
    me.findCurrentTarget();
    EXPECT_EQ(me.currentTarget.get(), &close);
}

TEST_F(TargetChoice, WithNoEnemyLeftTheCurrentTargetStays) {
    Character& me = unit("Knight", {0, 0, 0});
    Character& other = unit("Knight", {30, 0, 0});
    me.currentTarget = &other.object();  // a stale choice, far away
    me.findCurrentTarget();
    EXPECT_EQ(me.currentTarget.get(), &other.object());
}

// In a crowded battle a death re-targets the units a share a frame from the
// next frame on; more deaths in the same frame ask for nothing more.
TEST_F(TargetChoice, ACrowdedFieldChoosesAgainAShareAFrame) {
    for (int i = 0; i < 200; ++i) {
        unit("Knight", {-10.0f - float(i % 20), 0.0f, float(i / 20) * 3.0f});
        unit("Enemy", {10.0f + float(i % 20), 0.0f, float(i / 20) * 3.0f});
    }
    engine.frame(0.02);
    // Every unit starts aimed at its farthest foe: never the one a scan picks.
    for (Character* c : all()) {
        float farthest = -1.0f;
        for (kf::Object* foe : engine.scene().findWithTag(c->attackTag))
            if (const float d = glm::distance(c->transform().position(), foe->transform().position()); d > farthest) {
                farthest = d;
                c->currentTarget = foe;
            }
    }
    auto chosenAsAScanWould = [&] {
        std::size_t n = 0;
        for (Character* c : all()) n += c->currentTarget.get() == referenceChoice(engine.scene(), *c);
        return n;
    };
    ASSERT_EQ(chosenAsAScanWould(), 0u);
    roster().retargetAll(all().front());
    roster().retargetAll(all().back());
    EXPECT_EQ(chosenAsAScanWould(), 0u);
    engine.frame(0.02);
    EXPECT_EQ(chosenAsAScanWould(), UnitRoster::kChoicesPerFrame);
    engine.frame(0.02);
    EXPECT_EQ(chosenAsAScanWould(), all().size());
}

TEST_F(TargetChoice, GridMatchesAPlainScanOverRandomLayoutsAndEvents) {
    for (int trial = 0; trial < 80; ++trial) {
        SCOPED_TRACE(trial);
        engine.loadSceneNow("field");
        const int layout = trial % 4;
        const int perSide = 5 + random.range(0, 60);
        for (int i = 0; i < perSide; ++i) {
            unit("Knight", randomPosition(layout));
            unit("Enemy", randomPosition(layout));
        }
        engine.frame(0.02);
        for (step = 0; step < 40; ++step) {
            std::vector<Character*> units = all();
            Character* someone = units[std::size_t(random.range(0, int(units.size())))];
            switch (random.range(0, 10)) {
                case 7:  // the field moves, then several units die in the next frame
                    for (Character* c : all())
                        if (random.range(0, 2) == 0) c->transform().setPosition(randomPosition(layout));
                    engine.frame(0.02);
                    for (int k = 0; k < 4; ++k) {
                        Character* dying = all()[std::size_t(random.range(0, int(all().size())))];
                        expectSameChoices(dying, [&] { roster().retargetAll(dying); });
                    }
                    break;
                case 0:  // a death: everyone else chooses again, maybe several in one frame
                case 1:
                    expectSameChoices(someone, [&] { roster().retargetAll(someone); });
                    break;
                case 2:  // a deployment, then everyone chooses
                    unit(random.range(0, 2) ? "Knight" : "Enemy", randomPosition(layout));
                    expectSameChoices(nullptr, [&] { roster().retargetAll(nullptr); });
                    break;
                case 3:  // units in view choosing on their own, in turn
                    expectSameChoices(nullptr, [&] {
                        for (Character* c : all())
                            if (c->object().activeInHierarchy()) c->findCurrentTarget();
                    });
                    break;
                case 4:  // the field moves between frames
                    for (Character* c : all())
                        if (random.range(0, 3) == 0) c->transform().setPosition(randomPosition(layout));
                    engine.frame(0.02);
                    break;
                case 5:  // a unit is gone at the end of the frame
                    engine.scene().destroy(someone->object());
                    engine.frame(0.02);
                    break;
                case 8: {  // a stale target that is no candidate: a friend, or a foe gone from view
                    Character* other = units[std::size_t(random.range(0, int(units.size())))];
                    someone->currentTarget = &other->object();
                    if (other->object().tag() != someone->object().tag() && random.range(0, 2) == 0)
                        other->object().setActive(false);
                    engine.frame(0.02);
                    expectSameChoices(nullptr, [&] { roster().retargetAll(nullptr); });
                    break;
                }
                default: {  // an older, maybe distant choice carried into a new frame
                    const auto foes = engine.scene().findWithTag(someone->attackTag);
                    if (!foes.empty()) someone->currentTarget = foes[std::size_t(random.range(0, int(foes.size())))];
                    engine.frame(0.02);
                    break;
                }
            }
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace keepfall
