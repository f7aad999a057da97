#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/SceneFixture.h"

namespace kf {
namespace {

// Writes down every trigger contact its object is told of.
class ContactLog : public ComponentOf<ContactLog> {
public:
    std::vector<std::string> touched;
    void onTriggerEnter(Object& other) override { touched.push_back(other.name()); }
};

class TriggerTest : public test::SceneFixture {
protected:
    static constexpr double kStep = 0.02;

    TriggerTest() { engine.addSystem(std::make_shared<PhysicsWorld>()); }

    static Object& ground(Scene& s) {
        Object& g = s.create("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.transform().setLocalScale({100, 1, 100});
        g.add<BoxCollider>();
        g.add<ContactLog>();
        return g;
    }
    // A unit: an upright capsule moved by its transform.
    static Object& unit(Scene& s, const std::string& name, const glm::vec3& at) {
        Object& u = s.create(name);
        u.transform().setPosition(at);
        u.add<CapsuleCollider>();
        u.add<Rigidbody>().isKinematic = true;
        u.add<ContactLog>();
        return u;
    }
    // An arrow: a small dynamic trigger.
    static Object& arrow(Scene& s, const glm::vec3& at, const glm::vec3& velocity, bool gravity) {
        Object& a = s.create("Arrow");
        a.transform().setPosition(at);
        auto& c = a.add<SphereCollider>();
        c.radius = 0.1f;
        c.isTrigger = true;
        auto& rb = a.add<Rigidbody>();
        rb.mass = 0.1f;
        rb.useGravity = gravity;
        rb.velocity = velocity;
        a.add<ContactLog>();
        return a;
    }
    static const std::vector<std::string>& log(Object& o) { return o.get<ContactLog>()->touched; }
};

using Names = std::vector<std::string>;

TEST_F(TriggerTest, ArrowPassingAUnitAndLandingIsToldOnceEach) {
    Object *a = nullptr, *u = nullptr, *g = nullptr;
    load([&](Scene& s) {
        g = &ground(s);
        u = &unit(s, "Knight", {4, 1, 0});
        a = &arrow(s, {0, 1.5f, 0}, {10, 0, 0}, false);
    });
    frames(100, kStep);  // 2 s: through the unit and far beyond
    EXPECT_EQ(log(*a), Names{"Knight"});
    EXPECT_EQ(log(*u), Names{"Arrow"});

    a->get<Rigidbody>()->useGravity = true;
    frames(100, kStep);
    EXPECT_EQ(log(*a), (Names{"Knight", "Ground"}));
    EXPECT_EQ(log(*g), Names{"Arrow"});
}

TEST_F(TriggerTest, ContactsWithoutABodyOrWithoutATriggerAreNotReported) {
    Object *a = nullptr, *b = nullptr, *zone = nullptr, *wall = nullptr;
    load([&](Scene& s) {
        a = &unit(s, "A", {0, 1, 0});
        b = &unit(s, "B", {0.5f, 1, 0});  // overlapping solids
        zone = &s.create("Zone");  // a static trigger over a static wall
        zone->transform().setPosition({10, 0, 0});
        zone->add<BoxCollider>().isTrigger = true;
        zone->add<ContactLog>();
        wall = &s.create("Wall");
        wall->transform().setPosition({10.5f, 0, 0});
        wall->add<BoxCollider>();
    });
    frames(10, kStep);
    EXPECT_TRUE(log(*a).empty());
    EXPECT_TRUE(log(*b).empty());
    EXPECT_TRUE(log(*zone).empty());

    // A unit walking into the static trigger is a contact: the unit has a body.
    a->transform().setPosition({10, 0, 0});
    frames(2, kStep);
    EXPECT_EQ(log(*zone), Names{"A"});
    EXPECT_EQ(log(*a), Names{"Zone"});
}

TEST_F(TriggerTest, ContactBeginsAgainAfterSeparatingOrBeingHidden) {
    Object *a = nullptr, *u = nullptr;
    load([&](Scene& s) {
        u = &unit(s, "Enemy", {0, 1, 0});
        a = &arrow(s, {0, 1, 0}, {0, 0, 0}, false);
    });
    frames(5, kStep);
    EXPECT_EQ(log(*a), Names{"Enemy"});

    u->transform().setPosition({5, 1, 0});
    frames(2, kStep);
    u->transform().setPosition({0, 1, 0});
    frames(2, kStep);
    EXPECT_EQ(log(*a), (Names{"Enemy", "Enemy"}));

    u->setActive(false);
    frames(2, kStep);
    u->setActive(true);
    frames(2, kStep);
    EXPECT_EQ(log(*a), (Names{"Enemy", "Enemy", "Enemy"}));
    EXPECT_EQ(log(*u).size(), 3u);
}

// The arrow's own reaction: it sticks in the unit it touches (turns
// kinematic, stops, takes the unit as parent) and is carried along.
class StickingArrow : public ComponentOf<StickingArrow> {
public:
    void onTriggerEnter(Object& other) override {
        if (other.name() != "Enemy") return;
        auto* rb = object().get<Rigidbody>();
        rb->velocity = glm::vec3(0.0f);
        rb->isKinematic = true;
        transform().setParent(&other);
    }
};

TEST_F(TriggerTest, StuckArrowRidesWithTheUnit) {
    Object *a = nullptr, *u = nullptr;
    load([&](Scene& s) {
        ground(s);
        u = &unit(s, "Enemy", {3, 1, 0});
        a = &arrow(s, {0, 1.5f, 0}, {8, 1, 0}, true);
        a->add<StickingArrow>();
    });
    frames(30, kStep);
    ASSERT_EQ(a->transform().parent(), u);
    const glm::vec3 local = a->transform().localPosition();
    EXPECT_LT(std::abs(local.x), 0.7f);  // inside the unit's reach, not past it

    for (int i = 0; i < 50; ++i) {
        u->transform().translate({0.1f, 0, 0.05f});
        frames(1, kStep);
    }
    EXPECT_EQ(a->transform().localPosition(), local);
    EXPECT_EQ(log(*a), Names{"Enemy"});  // no ground contact while it rides above it
}

}  // namespace
}  // namespace kf
