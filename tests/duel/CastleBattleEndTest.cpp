// Castle parts, strengths and the end of a duel: a part falls once, the battle
// ends when a castle's sum reaches 0, both players see the result and leave
// the room keeping it, the client's shown strengths fall between packets,
// kill notices (the newest that fit in the list), and the opponent leaving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "tests/duel/support/DuelFixture.h"
#include "tests/platform/netscene/support/NetLogCapture.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using kf::net::CallTarget;

// Unit types are passed to spawnUnit by number. The kill notices further down name type 5 as
// "TANK".
constexpr int kTank = 5;
constexpr int kSoldier = 0, kWizard = 7;

// Two engines, master and client, share one duel and run in one process. The flag given to
// castleOf says whose castle is meant and the side says whose copy of it, so castleOf(duel.client,
// true) is the client's copy of the master's castle. Damage and kills are set on the master's
// copies; the client learns of them over the network, so its state is read only after some frames
// have run.
class CastleBattleEnd : public DuelFixture {
protected:
    // Counts by name ending, so the wreck of whichever part fell is found. Objects already marked
    // destroyed can still be in the scene's list and are left out.
    static std::size_t fractures(const EngineSide& side) {
        std::size_t n = 0;
        for (const kf::Object* o : side.scene().objects())
            if (o->name().ends_with("fracture") && !o->destroyed()) ++n;
        return n;
    }
    // Every part of a castle, on the master, at 0.
    void flatten(bool mastersCastle) {
        // Writes the strengths directly instead of going through AttackCastle, so nothing has
        // ended when this returns. The end comes in a later frame, when the master sums the parts,
        // and callers have to step the duel.
        for (CastlePart& part : castleOf(duel.master, mastersCastle).castleParts) part.strength = 0.0f;
    }
    static std::string title(const EngineSide& side) { return textOf(ui(side).battleResultTitle); }
    // A missing text reads as empty, so the comparison fails with a message instead of the test
    // crashing on a null reference.
    static std::string resultText(const kf::Ref<kf::ui::Text>& text) { return text ? text->text : ""; }
    bool bothLeft() { return !duel.master.client().inRoom() && !duel.client.client().inRoom(); }
};

TEST_F(CastleBattleEnd, APartHitPastZeroStandsAtZeroAndFallsOnceOnBoth) {
    CastleMultiplayer& clients = castleOf(duel.master, false);
    CastlePart& gate = clients.castleParts[0];
    // Fetched before the hits because the part's castlePart reference is empty once it has fallen.
    kf::Object* intact = gate.castlePart.get();
    // AttackCastle takes damage per second: at 0.02 s a frame, 1000 takes 20 points. From 1 the
    // first hit would give -19 if the strength did not stop at 0.
    gate.strength = 1.0f;
    // A unit keeps hitting it: each hit at 0 sends "DestroyCastlePart" again.
    for (int i = 0; i < 3; ++i) clients.AttackCastle(*intact, 1000.0f);
    EXPECT_EQ(gate.strength, 0.0f);
    duel.frames(10);
    for (EngineSide* side : {&duel.master, &duel.client}) {
        const CastlePart& part = castleOf(*side, false).castleParts[0];
        EXPECT_TRUE(part.destroyed);
        EXPECT_FALSE(part.castlePart);
        EXPECT_EQ(fractures(*side), 1u);
    }
    // One part down is no end: the castle's sum still stands.
    EXPECT_FALSE(castleOf(duel.master, true).battleEnded);
}

TEST_F(CastleBattleEnd, AClientCannotBringDownAPartThatStillStandsOnTheMaster) {
    kf::test::LogCapture log;
    // Sent through the client's copy of the master's castle, with part 0 still at full strength on
    // the master. The second call tries an index outside the castle's parts.
    viewOf(castleOf(duel.client, true)).rpc("DestroyCastlePart", CallTarget::Others, {std::int32_t(0)});
    viewOf(castleOf(duel.client, true)).rpc("DestroyCastlePart", CallTarget::Others, {std::int32_t(99)});
    duel.frames(10);
    EXPECT_TRUE(castleOf(duel.master, true).castleParts[0].castlePart);
    EXPECT_EQ(fractures(duel.master), 0u);
    EXPECT_THAT(log.text(), HasSubstr("still stands"));
    EXPECT_THAT(log.text(), HasSubstr("has no part 99"));
}

TEST_F(CastleBattleEnd, TheBattleEndsWhenACastlesSumReachesZeroAndBothKeepTheirResult) {
    kf::test::LogCapture log;
    // The result shows whole seconds, so 75.5 s reads as 01:15. The half second of margin keeps
    // the few frames until the end from tipping it to 01:16.
    duel.frames(int(75.5 / TwoEngines::kStep));
    CastleMultiplayer& master = castleOf(duel.master, true);
    // The two counts differ so that a mix-up shows: the master's 4 kills must appear as the
    // client's 4 lost allies, and its 2 losses as the client's 2 kills.
    master.masterKills = 4;
    master.clientKills = 2;
    // Copied now, because the castle leaves with the room and the reference to it must not be used
    // after the wait below.
    const glm::vec4 victory = master.victoryColor, defeat = master.loseColor;
    flatten(false);
    ASSERT_TRUE(duel.stepUntil([&] { return bothLeft(); }, kFramesToLeaveAfterResult));
    duel.frames(20);

    EXPECT_EQ(title(duel.master), "VICTORY");
    EXPECT_EQ(title(duel.client), "DEFEAT");
    const GameUI& m = ui(duel.master);
    const GameUI& c = ui(duel.client);
    EXPECT_EQ(resultText(m.battleResultKilledEnemies), "4");
    EXPECT_EQ(resultText(m.battleResultKilledAllies), "2");
    EXPECT_EQ(resultText(c.battleResultKilledEnemies), "2");
    EXPECT_EQ(resultText(c.battleResultKilledAllies), "4");
    EXPECT_EQ(resultText(m.battleResultDuration), "01:15");
    EXPECT_EQ(resultText(c.battleResultDuration), "01:15");
    EXPECT_EQ(m.battleResultPanel->get<kf::ui::Image>()->colour, victory);
    EXPECT_EQ(c.battleResultPanel->get<kf::ui::Image>()->colour, defeat);
    for (EngineSide* side : {&duel.master, &duel.client}) {
        EXPECT_TRUE(shown(ui(*side).battleResultPanel));
        EXPECT_FALSE(shown(ui(*side).gamePanel));
        EXPECT_EQ(side->engine->activeSceneName(), kDuelBattleScene);
    }
    // "EndBattleClient" came before "Disconnect": leaving found the battle over, so no menu.
    EXPECT_THAT(log.text(), Not(HasSubstr("Start Menu")));
}

TEST_F(CastleBattleEnd, TheFieldStaysInSightBehindTheResultOnceTheCastlesHaveLeftWithTheRoom) {
    glm::vec3 lastView[2];
    // Gives null once the field camera has taken over as the main one, so that its position is
    // never recorded as the castle's.
    const auto castleCamera = [](const EngineSide& side) {
        const kf::Camera* main = kf::Camera::main(side.scene());
        return main && main->object().name() != "Field camera" ? main : nullptr;
    };
    flatten(true);
    ASSERT_TRUE(duel.stepUntil([&] {
        EngineSide* sides[] = {&duel.master, &duel.client};
        // The wait's condition also records: each time it is checked, it stores the castle
        // camera's position while there is one. When the castles go, lastView keeps the final
        // position, which the field camera must match exactly.
        for (int i = 0; i < 2; ++i)
            if (const kf::Camera* camera = castleCamera(*sides[i])) lastView[i] = camera->transform().position();
        return bothLeft();
    }, kFramesToLeaveAfterResult));
    duel.frames(5);
    EngineSide* sides[] = {&duel.master, &duel.client};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(castles(*sides[i]).empty());
        const kf::Camera* main = kf::Camera::main(sides[i]->scene());
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->object().name(), "Field camera");
        EXPECT_EQ(main->transform().position(), lastView[i]);
        EXPECT_TRUE(shown(ui(*sides[i]).battleResultPanel));
    }
    // Each player looked from its own side.
    EXPECT_NE(lastView[0], lastView[1]);
}

TEST_F(CastleBattleEnd, BothCastlesFallingInOneCollectionEndTwiceAndTheLastDecidesForBoth) {
    // No frame runs between the two calls, so the master finds both sums at 0 in the same pass.
    flatten(true);
    flatten(false);
    ASSERT_TRUE(duel.stepUntil([&] { return bothLeft(); }, kFramesToLeaveAfterResult));
    // The engine lists the master's castle first (made first): its fall ends the
    // battle as the master's defeat, then the client's as the master's victory.
    EXPECT_EQ(title(duel.master), "VICTORY");
    EXPECT_EQ(title(duel.client), "DEFEAT");
}

TEST_F(CastleBattleEnd, TheClientsShownStrengthsFallBetweenPacketsAtTheSpeedLastSeen) {
    CastleMultiplayer& onMaster = castleOf(duel.master, false);
    kf::Object* wall = onMaster.castleParts[1].castlePart.get();
    const CastleMultiplayer& onClient = castleOf(duel.client, true);  // the client reads the master's castle
    // 50 points a second over 0.02 s frames is 1 point a frame, hence the speed of about 50
    // expected below. The hits have to continue in every frame, or the speed worked out from the
    // packets would drop.
    const auto hitFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            onMaster.AttackCastle(*wall, 50.0f);  // 1 hit point a frame
            duel.frame();
        }
    };
    duel.frames(20);  // the first packet since the start
    ASSERT_GT(onClient.clientCastleStrengthStart, 0.0f);
    hitFor(60);
    EXPECT_NEAR(onClient.strengthbarSpeedClient, 50.0f, 5.0f);
    EXPECT_EQ(onClient.strengthbarSpeedMaster, 0.0f);
    // Between packets the client's figure moves every frame, by the speed.
    int betweenPackets = 0;
    for (int i = 0; i < 20; ++i) {
        const float before = onClient.clientCastleStrength;
        const float lastPacket = onClient.lastSerializeTime;
        hitFor(1);
        // A frame in which a packet arrived is skipped, since the figure may then jump to the
        // packet's value. In the others it must fall by speed times 0.02 s, about 1 point.
        if (onClient.lastSerializeTime != lastPacket) continue;
        ++betweenPackets;
        EXPECT_NEAR(before - onClient.clientCastleStrength, onClient.strengthbarSpeedClient * 0.02f, 1e-3f);
    }
    // Keeps the loop from passing by skipping: at most 5 of the 20 frames may have brought a
    // packet.
    EXPECT_GE(betweenPackets, 15);
    // It follows the master's with about one packet interval of delay.
    EXPECT_NEAR(onClient.clientCastleStrength, castleOf(duel.master, true).clientCastleStrength, 50.0f * 0.4f);
    // The label cuts the fraction off, so 812.9 would read 812.
    EXPECT_EQ(textOf(&ui(duel.client).leftCastleStrengthText->object()),
              std::to_string(int(onClient.clientCastleStrength)));
}

TEST_F(CastleBattleEnd, PacketsFromBeforeTheStartLeaveTheClientsStartOpenForTheFirstRealOne) {
    CastleMultiplayer& onClient = castleOf(duel.client, true);
    const CastleMultiplayer& mastersOwn = castleOf(duel.master, true);
    // Packets came in from the waiting room on, all of zeros until the master's start.
    EXPECT_GT(onClient.lastSerializeTime, 0.0f);
    EXPECT_EQ(onClient.masterCastleStrengthStart, 0.0f);
    duel.frames(20);
    EXPECT_EQ(onClient.masterCastleStrengthStart, mastersOwn.masterCastleStrengthStart);
    EXPECT_EQ(onClient.clientCastleStrengthStart, mastersOwn.clientCastleStrengthStart);
    EXPECT_GT(onClient.masterCastleStrengthStart, 0.0f);
}

TEST_F(CastleBattleEnd, EachPlayerSeesANoticeForEveryEnemyUnitItsSideKills) {
    Unit& mastersTank = spawnUnit(true, kTank, {-20.0f, 0.25f, 0.0f});
    Unit& clientsTank = spawnUnit(false, kTank, {20.0f, 0.25f, 0.0f});
    // Both copies must exist on the client first, or the check that its units are gone would pass
    // without showing anything.
    ASSERT_TRUE(duel.stepUntil([&] { return copyOn(duel.client, clientsTank) && copyOn(duel.client, mastersTank); }));
    duel.frames(5);
    mastersTank.Die();
    clientsTank.Die();
    duel.frames(10);
    // Comparing the whole list also catches a doubled notice or one for the player's own loss.
    // Both players expect the same words because each reads about the other's tank.
    const auto notices = [](const EngineSide& side) {
        std::vector<std::string> texts;
        for (kf::Object* o : ui(side).killList->transform().children()) texts.push_back(textOf(o));
        return texts;
    };
    EXPECT_EQ(notices(duel.master), std::vector<std::string>{"ENEMY TANK KILLED"});
    EXPECT_EQ(notices(duel.client), std::vector<std::string>{"ENEMY TANK KILLED"});
    EXPECT_EQ(castleOf(duel.master, true).masterKills, 1);
    EXPECT_EQ(castleOf(duel.master, true).clientKills, 1);
    EXPECT_TRUE(units(duel.master).empty());
    EXPECT_TRUE(units(duel.client).empty());
}

TEST_F(CastleBattleEnd, AScoreOfKillsInOneFrameKeepsTheNewestNoticesInsideTheList) {
    std::vector<Unit*> army;
    // The z positions run from -19 to 19 in steps of 2.
    for (int i = 0; i < 20; ++i) army.push_back(&spawnUnit(false, kTank, {20.0f, 0.25f, -19.0f + 2.0f * float(i)}));
    ASSERT_TRUE(duel.stepUntil([&] { return copyOn(duel.client, *army.back()); }));
    duel.frames(5);
    for (Unit* unit : army) unit->Die();  // a bomb on a packed army
    duel.frames(2);
    const kf::Object& list = *ui(duel.master).killList.get();
    const kf::ui::Rect box = list.get<kf::ui::RectTransform>()->screenRect();
    // This count hides the fixture's shown() helper for the rest of the test.
    int shown = 0;
    for (const kf::Object* notice : list.transform().children()) {
        // Notices that no longer fit may stay in the list as inactive children; only the visible
        // ones must lie inside the box.
        if (!notice->activeInHierarchy()) continue;
        ++shown;
        const kf::ui::Rect r = notice->get<kf::ui::RectTransform>()->screenRect();
        EXPECT_TRUE(box.contains(r.min) && box.contains(r.max())) << "notice " << shown << " runs out of the list";
    }
    // Without a minimum, an empty list would pass the loop above. The kill count must still hold
    // all 20, whatever the list had room for.
    EXPECT_GE(shown, 5);
    EXPECT_EQ(castleOf(duel.master, true).masterKills, 20);
}

TEST_F(CastleBattleEnd, TheOpponentLeavingMidBattleTakesThePlayerBackToTheMenu) {
    kf::test::LogCapture log;
    ASSERT_TRUE(duel.client.client().leaveRoom());
    ASSERT_TRUE(duel.stepUntil([&] { return bothLeft(); }, kFramesToLeaveAfterResult));
    duel.frames(2);
    EXPECT_THAT(log.text(), HasSubstr("OnPlayerLeftRoom() Bob"));
    EXPECT_EQ(duel.master.engine->activeSceneName(), "Start Menu");
}

TEST_F(CastleBattleEnd, TheOpponentLeavingAfterTheResultLeavesThePanelUp) {
    kf::test::LogCapture log;
    flatten(true);  // the master loses
    ASSERT_TRUE(duel.stepUntil([&] { return bothLeft(); }, kFramesToLeaveAfterResult));
    duel.frames(20);
    EXPECT_EQ(title(duel.master), "DEFEAT");
    EXPECT_EQ(title(duel.client), "VICTORY");
    EXPECT_TRUE(shown(ui(duel.client).battleResultPanel));
    EXPECT_THAT(log.text(), Not(HasSubstr("Start Menu")));
}

TEST_F(CastleBattleEnd, TheTimedWarningsGoWhenTheResultComes) {
    for (EngineSide* side : {&duel.master, &duel.client}) {
        CastleMultiplayer& own = castleOf(*side, side == &duel.master);
        own.GoldWarning();
        own.EnemySide(0);
        own.EnemySide(1);
    }
    duel.frame();
    ASSERT_TRUE(shown(ui(duel.client).goldWarning));
    flatten(false);
    // Waits for the panels and not for both to leave, because the warnings also go by themselves
    // after a second or two. A longer wait would let the checks pass without the result having
    // hidden them.
    ASSERT_TRUE(duel.stepUntil([&] { return shown(ui(duel.master).battleResultPanel) && shown(ui(duel.client).battleResultPanel); }));
    for (EngineSide* side : {&duel.master, &duel.client}) {
        EXPECT_FALSE(shown(ui(*side).goldWarning));
        for (const kf::ObjectRef& warning : ui(*side).wrongSideWarnings) EXPECT_FALSE(shown(warning));
    }
}

TEST_F(CastleBattleEnd, NothingAsksTheNetworkForObjectsOnceTheBattleIsOver) {
    kf::test::NetLogCapture log;
    // A wizard raising one skeleton a frame when the battle ends, and a unit
    // dying in the frames between leaving the room and the objects going.
    Unit& wizard = spawnUnit(true, kWizard, {-30.0f, 0.0f, 10.0f});
    // Enough skeletons that the wizard is still raising them when the battle ends, 40 frames and
    // more later.
    wizard.skeletonCount = 100;
    wizard.skeletonDelay = 0.0f;  // and calling for the next raising every frame
    Unit& soldier = spawnUnit(true, kSoldier, {-30.0f, 0.0f, -10.0f});
    duel.frames(40);
    const std::size_t raised = units(duel.master).size();
    // More than the wizard and the soldier: at least one skeleton has been raised.
    ASSERT_GT(raised, 2u);
    flatten(false);
    // Stops as soon as the master is out of the room, while its units still exist. The soldier
    // reference is good only until they go, so Die() has to come before the next wait.
    ASSERT_TRUE(duel.stepUntil([&] { return !duel.master.client().inRoom(); }, kFramesToLeaveAfterResult));
    ASSERT_FALSE(units(duel.master).empty());
    soldier.Die();
    ASSERT_TRUE(duel.stepUntil([&] { return bothLeft(); }, kFramesToLeaveAfterResult));
    // Gives calls still pending from the wizard or the dead soldier time to run and reach the log.
    duel.frames(100);
    EXPECT_THAT(log.text(), Not(HasSubstr("not in a room")));
}

TEST_F(CastleBattleEnd, AClientsDisconnectBeforeTheEndDoesNotTakeTheMasterOut) {
    kf::test::LogCapture log;
    // The same call ends the room for both after a real result; here no "EndBattleClient" came
    // before it, so the master must stay.
    viewOf(castleOf(duel.client, true)).rpc("Disconnect", CallTarget::Others);
    duel.frames(10);
    EXPECT_TRUE(duel.master.client().inRoom());
    EXPECT_THAT(log.text(), HasSubstr("\"Disconnect\" ignored: the battle has not ended"));
}

}  // namespace
}  // namespace keepfall::duel::test
