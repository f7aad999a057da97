// The bomb, selection mode and move orders in the duel, as a player gives
// them and as the master carries out the client's.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/settings/ControlKeys.h"
#include "platform/ui/Button.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;
using kf::net::CallTarget;

// The troop type the units here are spawned as; the tests need no particular type, only units of
// both sides.
constexpr int kSoldier = 0;
// Stands for "no order yet" when compared with a unit's clickedPosition on the master. A target at
// the origin could not be told from it, so the move targets here lie elsewhere.
const glm::vec3 kNoOrder{0.0f};

// Input goes in on the client, while the units from spawnUnit are the master's objects. A test
// therefore reads selection from the client's copies through copyOn, and orders from the spawned
// units themselves.
class CastleOrders : public DuelFixture {
protected:
    CastleMultiplayer& clientsOwn() { return castleOf(duel.client, false); }
    // Down and up go in separate frames, so the key is seen held before it is released. A press
    // thus advances both engines by two frames.
    void pressKey(EngineSide& side, kf::Key key) {
        side.input.next(kf::ScriptedInput::keyDown(key));
        duel.frame();
        side.input.next(kf::ScriptedInput::keyUp(key));
        duel.frame();
    }
    // A drag with the primary button from one world point to another, as that side's camera sees them.
    void dragWorld(EngineSide& side, const glm::vec3& from, const glm::vec3& to) {
        const kf::Camera* camera = kf::Camera::main(side.scene());
        // Both ends are projected before the first frame runs, so the drag assumes a camera that
        // stays still throughout.
        const glm::vec2 a(camera->worldToScreenPoint(from)), b(camera->worldToScreenPoint(to));
        side.input.next(kf::ScriptedInput::mouseMove(a));
        side.input.next(kf::ScriptedInput::mouseDown(a));
        duel.frame();
        // The pointer reaches the far corner while the button is still held, a frame before the
        // release, so the box has its full size when it closes.
        side.input.next(kf::ScriptedInput::mouseMove(b));
        duel.frame();
        side.input.next(kf::ScriptedInput::mouseUp(b));
        duel.frame();
    }
};

TEST_F(CastleOrders, TheClientSelectsItsOwnUnitsWithTheBoxAndTheMasterMovesThem) {
    Unit& mine = spawnUnit(false, kSoldier, {30.0f, 0.25f, -20.0f});
    Unit& theirs = spawnUnit(true, kSoldier, {32.0f, 0.25f, -22.0f});
    // Waits for the side tags as well as the copies, because the check below depends on the client
    // telling its own unit from the enemy's.
    ASSERT_TRUE(duel.stepUntil([&] {
        const Unit* a = copyOn(duel.client, mine);
        const Unit* b = copyOn(duel.client, theirs);
        return a && b && a->object().tag() == clientsOwn().clientUnit && b->object().tag() == clientsOwn().masterClientUnit;
    }));
    pressKey(duel.client, controlKey(*duel.client.engine, kf::Control::SelectionMode));
    ASSERT_TRUE(clientsOwn().selectionMode);
    EXPECT_EQ(ui(duel.client).selectionButton->colour, glm::vec4(1, 0, 0, 1));
    const glm::vec3 at = copyOn(duel.client, mine)->transform().position();
    // The enemy stands 2 units off along x and 2 along z, well inside a box reaching 6 each way,
    // so only its side can keep it unselected.
    dragWorld(duel.client, at + glm::vec3(-6, 0, -6), at + glm::vec3(6, 0, 6));
    EXPECT_TRUE(copyOn(duel.client, mine)->selected);
    EXPECT_FALSE(copyOn(duel.client, theirs)->selected);  // in the box, but the enemy's

    const glm::vec3 target{10.0f, 0.0f, 10.0f};
    clickWorld(duel.client, target, 1);
    // The marker is the client's own and is checked at once; the order itself has to reach the
    // master, hence the wait that follows.
    EXPECT_LT(glm::distance(ui(duel.client).boxSelectTarget->transform().position(), target), 0.01f);
    ASSERT_TRUE(duel.stepUntil([&] { return mine.clickedPosition != kNoOrder; }));
    EXPECT_LT(glm::distance(mine.clickedPosition, target), 0.01f);
    EXPECT_EQ(theirs.clickedPosition, kNoOrder);

    // Turning selection mode off clears every unit's mark on this player, both sides.
    copyOn(duel.client, theirs)->selected = true;
    pressKey(duel.client, controlKey(*duel.client.engine, kf::Control::SelectionMode));
    EXPECT_FALSE(copyOn(duel.client, mine)->selected);
    EXPECT_FALSE(copyOn(duel.client, theirs)->selected);
    EXPECT_FALSE(shown(ui(duel.client).boxSelectTarget));
}

TEST_F(CastleOrders, AMoveOrderWithNothingSelectedMovesTheMarkerAndNoUnit) {
    Unit& mine = spawnUnit(false, kSoldier, {30.0f, 0.25f, -20.0f});
    ASSERT_TRUE(duel.stepUntil([&] { return copyOn(duel.client, mine) != nullptr; }));
    pressKey(duel.client, controlKey(*duel.client.engine, kf::Control::SelectionMode));
    const glm::vec3 target{12.0f, 0.0f, -4.0f};
    clickWorld(duel.client, target, 1);
    EXPECT_TRUE(shown(ui(duel.client).boxSelectTarget));
    EXPECT_LT(glm::distance(ui(duel.client).boxSelectTarget->transform().position(), target), 0.01f);
    // There is no event to wait for when nothing should happen, so ten frames give a stray order
    // time to arrive.
    duel.frames(10);
    EXPECT_EQ(mine.clickedPosition, kNoOrder);
}

TEST_F(CastleOrders, TheMasterMovesOnlyTheClientsUnitsOfAnOrderAndSkipsIdsThatAreGone) {
    kf::test::LogCapture log;
    Unit& mine = spawnUnit(false, kSoldier, {30.0f, 0.25f, -20.0f});
    Unit& theirs = spawnUnit(true, kSoldier, {-30.0f, 0.25f, -20.0f});
    ASSERT_TRUE(duel.stepUntil([&] { return copyOn(duel.client, mine) && copyOn(duel.client, theirs); }));
    const glm::vec3 target{5.0f, 0.0f, 5.0f};
    // The client's unit comes last, so its order arriving shows that the master went on past both
    // the enemy unit and the unknown id.
    const std::vector<std::int32_t> ids{idOf(theirs.object()), 999999, idOf(mine.object())};
    // Sent directly, since selecting with the box would not put an enemy unit in the list.
    viewOf(clientsOwn()).rpc("MoveSelectedRPC", CallTarget::MasterClient, {target, ids});
    ASSERT_TRUE(duel.stepUntil([&] { return mine.clickedPosition != kNoOrder; }));
    EXPECT_EQ(theirs.clickedPosition, kNoOrder);
    EXPECT_THAT(log.text(), HasSubstr("is the master's, left alone"));

    // An empty list is a valid order that moves nothing. The client's unit already has its target,
    // so the master's unit is the one to watch.
    viewOf(clientsOwn()).rpc("MoveSelectedRPC", CallTarget::MasterClient, {target, std::vector<std::int32_t>{}});
    duel.frames(10);
    EXPECT_EQ(theirs.clickedPosition, kNoOrder);
}

TEST_F(CastleOrders, AClientsBombKillsTheMastersUnitsWithinHalfItsRangeAndNoneOfItsOwn) {
    CastleMultiplayer& onMaster = castleOf(duel.master, false);
    const float reach = onMaster.bombRange * 0.5f;
    const glm::vec3 point{0.0f, 0.25f, 0.0f};
    // The charge runs from 0 to 1, growing by speed times step each frame; this is the number of
    // frames that takes.
    duel.frames(int(1.0f / (onMaster.bombLoadingSpeed * TwoEngines::kStep)));  // the client's bomb charged
    Unit& edge = spawnUnit(true, kSoldier, point);
    Unit& beyond = spawnUnit(true, kSoldier, point);
    Unit& own = spawnUnit(false, kSoldier, point);
    // Ids are kept because they can still be looked up after the blast, even if a unit was
    // destroyed and its reference no longer holds.
    const kf::net::NetworkId beyondId = idOf(beyond.object()), ownId = idOf(own.object());
    duel.frames(2);  // they take their sides
    // Placed exactly, as the call runs on the master.
    edge.transform().setPosition(point + glm::vec3(reach, 0, 0));
    // A millimetre-like 0.001 past the reach, while the other unit lies right on it: the limit
    // itself counts as hit.
    beyond.transform().setPosition(point + glm::vec3(0, 0, -(reach + 0.001f)));
    own.transform().setPosition(point);
    onMaster.BombRPC(point);
    duel.frames(2);
    // The two left are the one just out of reach and the client's own, which stood at the very
    // centre.
    EXPECT_EQ(units(duel.master).size(), 2u);
    EXPECT_NE(duel.master.network().find(beyondId), nullptr);
    EXPECT_NE(duel.master.network().find(ownId), nullptr);
}

TEST_F(CastleOrders, AClientDropsItsBombThroughTheMasterOnceCharged) {
    CastleMultiplayer& own = clientsOwn();
    own.bombLoadingSpeed = 0.1f;
    castleOf(duel.master, false).bombLoadingSpeed = 0.1f;  // a template value: the same on both players
    // At 0.1 a second the charge takes 10 s, which is 500 frames of 0.02 s. The two extra would
    // carry it to 1.004, so the exact 1 below also shows that it stops at full.
    duel.frames(int(10.0 / TwoEngines::kStep) + 2);
    EXPECT_EQ(own.bombProgress, 1.0f);
    EXPECT_EQ(ui(duel.client).bombLoadingBar->colour, glm::vec4(0, 1, 1, 1));

    Unit& victim = spawnUnit(true, kSoldier, {20.0f, 0.25f, 10.0f});
    ASSERT_TRUE(duel.stepUntil([&] { return copyOn(duel.client, victim) != nullptr; }));
    ui(duel.client).bombButton->get<kf::ui::Button>()->click();
    EXPECT_TRUE(shown(ui(duel.client).bombRange));
    // The press on the button only arms the bomb; this click picks the point and drops it.
    clickWorld(duel.client, victim.transform().position());
    EXPECT_FALSE(shown(ui(duel.client).bombRange));
    EXPECT_LT(own.bombProgress, 0.01f);  // charging again from 0 in the frame it dropped
    // The kill is the master's to carry out, so the client's click shows there only after the call
    // has travelled.
    ASSERT_TRUE(duel.stepUntil([&] { return units(duel.master).empty(); }));
    EXPECT_EQ(castleOf(duel.master, true).clientKills, 1);
}

TEST_F(CastleOrders, ABombThatIsNotChargedDoesNotArmAndABombPointThatIsNotFiniteIsRefused) {
    kf::test::LogCapture log;
    // The battle has just begun, so the charge is still short of full.
    ui(duel.client).bombButton->get<kf::ui::Button>()->click();
    EXPECT_FALSE(shown(ui(duel.client).bombRange));
    CastleMultiplayer& onMaster = castleOf(duel.master, false);
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<kf::net::WireValue> args{glm::vec3(inf, 0, 0)};
    // Delivered straight to the master's view with player 2, the client, as sender, so the refusal
    // is logged before the next line reads it.
    viewOf(onMaster).deliver("BombRPC", args, {2, idOf(onMaster.object())});
    EXPECT_THAT(log.text(), HasSubstr("\"BombRPC\" refused: the point is not finite"));
    // Sent through the master's own castle, it is not the client's bomb to drop.
    viewOf(castleOf(duel.client, true)).rpc("BombRPC", CallTarget::MasterClient, {glm::vec3(0, 0, 0)});
    duel.frames(5);
    EXPECT_THAT(log.text(), HasSubstr("\"BombRPC\" ignored"));
}

TEST_F(CastleOrders, AShortTapInSelectionModeShowsTheHintOnce) {
    pressKey(duel.client, controlKey(*duel.client.engine, kf::Control::SelectionMode));
    const kf::ObjectRef hint = ui(duel.client).selectionModeLabel;
    clickWorld(duel.client, {20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(shown(hint));
    clickWorld(duel.client, {20.0f, 0.0f, 0.0f});  // again while it shows: not restarted
    // These 48 frames are 0.96 s, and the second tap's own frames make up the rest. Had that tap
    // restarted the hint, it would still be showing here.
    duel.frames(48);  // 1 s after it first showed
    EXPECT_FALSE(shown(hint));
    EXPECT_TRUE(units(duel.master).empty());  // selection mode deploys nothing
}

}  // namespace
}  // namespace keepfall::duel::test
