// The client's copy of a duel unit: it takes its side from "SetLocalState",
// reads the unit stream in its order and glides toward the streamed pose; and
// the master takes neither unit call from the client.
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/UnitAnimators.h"
#include "content/duel/DuelSides.h"
#include "platform/net/StreamReader.h"
#include "platform/net/StreamWriter.h"
#include "platform/physics/Rigidbody.h"
#include "tests/duel/UnitFixture.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;
using kf::net::CallTarget;
using kf::net::WireValue;

// Each test sets a unit made by the master beside the client's copy of it. Most get the copy from
// mirrored(), so its start delay is over and its agent is off before anything is compared. Two
// tests then hand packets straight to the copy with no frames in between; the others step the duel
// and let real packets and calls cross. A test that makes units in a loop either clears them each
// round or stands them apart.
class UnitMirror : public UnitFixture {
protected:
    static glm::vec4 barColour(const Unit& unit) { return unit.healthBar->get<kf::ui::Image>()->colour; }
    // Hands a packet to the unit in the same call, past the network, so the fields can be compared
    // before any update or real packet touches them.
    static void read(Unit& unit, const std::vector<WireValue>& values) {
        kf::net::StreamReader reader(values);
        unit.readStream(reader, {});
    }
};

using UnitSideMirror = ForSideChoices<UnitMirror>;
INSTANTIATE_TEST_SUITE_P(SideColours, UnitSideMirror, ::testing::ValuesIn(kSideChoices), nameOf);

// The two units stand 10 apart in z because the first is still there when the second is made.
TEST_P(UnitSideMirror, EachSideTakesItsTagsAndColourOnBothPlayersTheClientFromSetLocalState) {
    for (const bool mastersSide : {true, false}) {
        SCOPED_TRACE(mastersSide ? "master side" : "client side");
        Unit& unit = standing(mastersSide, kSoldier, {-20.0f, 0.0f, mastersSide ? 5.0f : -5.0f});
        const char* own = mastersSide ? sides::kMasterUnit : sides::kClientUnit;
        // Waits for the tag, not just for the copy: the copy can exist before the call that gives
        // it its side has arrived.
        ASSERT_TRUE(duel.stepUntil([&] {
            const Unit* copy = copyOn(duel.client, unit);
            return copy && copy->object().tag() == own;
        }));
        const Unit& copy = *copyOn(duel.client, unit);
        EXPECT_EQ(unit.local, mastersSide);
        EXPECT_EQ(copy.local, !mastersSide);  // the unit belongs to the client when it is of the client's side
        // The local flag is opposite on the two players, yet side and tags must agree. A
        // client-side unit has local false on the master and true on the client, and masterSide()
        // is false on both.
        for (const Unit* u : {static_cast<const Unit*>(&unit), &copy}) {
            EXPECT_EQ(u->masterSide(), mastersSide);
            EXPECT_EQ(u->object().tag(), own);
            EXPECT_EQ(u->attackTag, mastersSide ? sides::kClientUnit : sides::kMasterUnit);
            EXPECT_EQ(u->castleAttackTag, mastersSide ? sides::kClientCastle : sides::kMasterCastle);
            EXPECT_EQ(barColour(*u), seenOn(u == &unit ? duel.master : duel.client, mastersSide));
        }
    }
}

TEST_F(UnitMirror, TheStreamCarriesHealthPoseAndAttackingInOrderAndTheArrowForceOnlyForAShooter) {
    for (const int type : {kSoldier, kArcher}) {
        const bool shooter = type == kArcher;
        SCOPED_TRACE(shooter ? "archer" : "soldier");
        Unit& unit = standing(true, type, {-20.0f, 0.0f, shooter ? 5.0f : -5.0f});
        Unit& copy = mirrored(unit);
        // Set after mirrored() and with no frame before the write, so no update can overwrite
        // these values first.
        unit.health = 77.5f;
        unit.arrowForce = {0.0f, 75.0f, 550.0f};
        UnitAnimators::setAll(unit.anims, "Attacking", true);

        kf::net::StreamWriter writer;
        ASSERT_TRUE(unit.writeStream(writer));
        const std::vector<WireValue>& values = writer.values();
        ASSERT_EQ(values.size(), shooter ? 5u : 4u);
        EXPECT_EQ(std::get<float>(values[0]), 77.5f);
        EXPECT_EQ(std::get<glm::vec3>(values[1]), unit.transform().position());
        EXPECT_EQ(std::get<glm::quat>(values[2]), unit.transform().rotation());
        EXPECT_EQ(std::get<bool>(values[3]), true);
        if (shooter) {
            EXPECT_EQ(std::get<glm::vec3>(values[4]), unit.arrowForce);
        }

        kf::net::StreamWriter clients;
        EXPECT_FALSE(copy.writeStream(clients));  // only the master streams units

        read(copy, values);
        EXPECT_EQ(copy.health, 77.5f);
        // This is the streamed target, which the copy takes at once; its transform only moves
        // toward it in later frames.
        EXPECT_EQ(copy.position, unit.transform().position());
        EXPECT_TRUE(attacking(copy));
        // The soldier was given a force too, so a zero on its copy shows that the force was left
        // out of the packet.
        EXPECT_EQ(copy.arrowForce, shooter ? unit.arrowForce : glm::vec3(0.0f));
        clearUnits();
    }
}

TEST_F(UnitMirror, APacketThatDoesNotFitTheUnitChangesNothing) {
    Unit& archer = standing(true, kArcher, {-20.0f, 0.0f, 0.0f});
    Unit& copy = mirrored(archer);
    const float health = copy.health;
    const glm::vec3 at = copy.position, force = copy.arrowForce;
    // Quaternion arguments run w, x, y, z, so this is the identity: a valid rotation, leaving each
    // case with just the fault it is named for.
    const glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<WireValue> values;
    } cases[] = {
        {"a soldier's four values", {1.0f, glm::vec3(1.0f), turn, true}},
        {"one value too many", {1.0f, glm::vec3(1.0f), turn, true, glm::vec3(1.0f), 2.0f}},
        {"the types out of order", {glm::vec3(1.0f), 1.0f, turn, true, glm::vec3(1.0f)}},
        {"a position that is no number", {1.0f, glm::vec3(nan), turn, true, glm::vec3(1.0f)}},
        {"health that is no number", {nan, glm::vec3(1.0f), turn, true, glm::vec3(1.0f)}},
        {"a rotation of no length", {1.0f, glm::vec3(1.0f), glm::quat(0.0f, 0.0f, 0.0f, 0.0f), true, glm::vec3(1.0f)}},
    };
    // Several cases hold good values ahead of the bad one, so the whole packet has to be checked
    // before any field is assigned. A NaN that slipped through would fail too, as it equals
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        read(copy, c.values);
        EXPECT_EQ(copy.health, health);
        EXPECT_EQ(copy.position, at);
        EXPECT_EQ(copy.arrowForce, force);
    }
}

TEST_F(UnitMirror, TheClientsCopyGlidesTowardTheStreamedPoseAtTheStreamedSpeedNeverPastIt) {
    Unit& unit = standing(true, kSoldier, {-20.0f, 0.0f, 0.0f});
    Unit& copy = mirrored(unit);
    unit.transform().setRotation(kf::eulerToQuat({0.0f, 90.0f, 0.0f}) * unit.transform().rotation());

    const float dt = float(TwoEngines::kStep);
    // At 0.02 s a frame this is 0.06 units, so 100 frames take the unit from x = -20 to -14.
    const glm::vec3 step{3.0f * dt, 0.0f, 0.0f};  // the master walks it 3 units a second for 2 s
    for (int i = 0; i < 100; ++i) {
        unit.transform().translate(step);
        const glm::vec3 from = copy.transform().position();
        const glm::quat turnedFrom = copy.transform().rotation();
        // Kept because a packet arriving in the frame may replace the target, and the share turned
        // can only be measured against one that stood still.
        const glm::quat targetBefore = copy.rotation;
        duel.frame();
        const glm::vec3 to = copy.transform().position();
        // Along the line to the streamed point, by at most the streamed speed.
        EXPECT_LE(glm::distance(from, to), copy.clientSpeed * dt + 1e-4f) << i;
        // The two parts add up to the whole only when the new place lies between the old one and
        // the target. With 0.1 to go, a step of 0.06 leaves 0.04, which fits; overshooting by 0.02
        // would give 0.12 + 0.02 = 0.14.
        EXPECT_NEAR(glm::distance(from, to) + glm::distance(to, copy.position), glm::distance(from, copy.position), 1e-3f) << i;
        // A fixed share of the way round per frame, while the target stands.
        if (copy.rotation == targetBefore) {
            const float before = glm::angle(glm::inverse(turnedFrom) * copy.rotation);
            const float after = glm::angle(glm::inverse(copy.transform().rotation()) * copy.rotation);
            if (before > 1e-3f) {
                // The share is 4 * 0.02 = 0.08 a frame, so 90 degrees to go becomes 82.8.
                EXPECT_NEAR(after, before * (1.0f - 4.0f * dt), 2e-3f) << i;
            }
        }
    }
    EXPECT_NEAR(copy.clientSpeed, 3.0f, 0.3f);
    const glm::vec3 end = unit.transform().position();
    // Once the unit stands, the copy goes on at the last speed seen to exactly
    // the streamed point, which is where it stands to within the stream's centimetre.
    ASSERT_TRUE(duel.stepUntil([&] { return copy.transform().position() == copy.position; }, 50));
    EXPECT_LE(glm::distance(copy.position, end), 0.01f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(copy.transform().rotation(), unit.transform().rotation())), 0.9999f);
    // Turning a little every frame must not let the quaternion drift from unit length.
    EXPECT_NEAR(glm::length(copy.transform().rotation()), 1.0f, 1e-5f);
}

TEST_F(UnitMirror, EachPlayersArcherLetsFlyItsOwnArrowsWithTheForceTheMasterWorkedOut) {
    Unit& archer = standing(true, kArcher, {-20.0f, 0.0f, 0.0f});
    Unit& target = standing(false, kSoldier, {-10.0f, 0.0f, 0.0f});
    target.health = 1e6f;
    Unit& copy = mirrored(archer);
    // Called for its side effect: the target's copy has its agent switched off and stays in place.
    mirrored(target);
    // Until its first packet after the start delay the copy holds the force its own first second worked out.
    const float synced = copy.lastSerializeTime;
    ASSERT_TRUE(duel.stepUntil([&] { return copy.lastSerializeTime != synced; }));
    // An arrow released this frame: its launch waits for the next physics step.
    const auto launched = [](const EngineSide& side) -> kf::Object* {
        // Arrows already in flight have spent their launch force, so a pending one marks a fresh
        // release.
        for (kf::Object* o : side.scene().objects())
            if (o->name() == "arrow" && o->get<kf::Rigidbody>()->pendingForce() != glm::vec3(0.0f)) return o;
        return nullptr;
    };
    kf::Object* arrow = nullptr;
    // Looks before each step and stops on the frame of release, while the force is still pending;
    // gives up after 150 frames, 3 s.
    for (int i = 0; i < 150 && !(arrow = launched(duel.client)); ++i) duel.frame();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->get<kf::NetworkView>());  // arrows are each player's own
    EXPECT_EQ(copy.arrowForce, Unit::arrowForceToward(archer.transform().position(), target.transform().position()));
    const glm::vec3 force = arrow->get<kf::Rigidbody>()->pendingForce();
    // The streamed force is in the archer's own axes, so the copy's facing turns it into the world
    // force on the arrow.
    EXPECT_LT(glm::distance(force, copy.transform().transformDirection(copy.arrowForce)), 1e-3f);
}

TEST_F(UnitMirror, TheMasterTakesNeitherUnitCallFromTheClient) {
    Unit& unit = standing(true, kSoldier, {-20.0f, 0.0f, 0.0f});
    Unit& copy = mirrored(unit);
    kf::test::LogCapture log;
    const kf::NetworkView& view = *copy.object().get<kf::NetworkView>();
    // False is the opposite of what the unit holds, so the call would show in its flag and tag if
    // it were taken.
    view.rpc("SetLocalState", CallTarget::Others, {false});
    view.rpc("StartSkeletonSpawner", CallTarget::Others);
    duel.frames(10);
    EXPECT_TRUE(unit.local);
    EXPECT_EQ(unit.object().tag(), sides::kMasterUnit);
    EXPECT_FALSE(unit.anims.front()->getBool("Spawning"));
    // The log lines prove that both calls arrived, so the unchanged unit is not just a matter of
    // calls still on their way.
    EXPECT_THAT(log.text(), HasSubstr("\"SetLocalState\" refused on the master"));
    EXPECT_THAT(log.text(), HasSubstr("\"StartSkeletonSpawner\" from a client refused"));
}

}  // namespace
}  // namespace keepfall::duel::test
