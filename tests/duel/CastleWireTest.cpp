// The duel castle's and the match controller's wire vocabulary: each remote
// call's exact name and argument types, and the castle stream's values, in order.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "duel/BattleSummary.h"
#include "duel/InitializeGame.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

using kf::net::CallResult;
using kf::net::WireValue;

using CastleWire = DuelFixture;

// One remote call with a good and a bad set of arguments, so that each name is tried both ways.
struct Call {
    const char* name;
    std::vector<WireValue> args;     // as the call carries them
    std::vector<WireValue> swapped;  // the same values in another order or type
};

TEST_F(CastleWire, EachCallIsAnsweredUnderItsNameWithItsArgumentsInOrderAndNothingElse) {
    // Each bad set breaks one thing. Where there are several values they are reordered; a single
    // value changes type, such as 0.0f for the part number; "Disconnect" takes nothing, so it gets
    // one value too many.
    const std::vector<Call> calls = {
        {"ClientSpawn", {glm::vec3(20, 0.25f, 0), std::int32_t(0)}, {std::int32_t(0), glm::vec3(20, 0.25f, 0)}},
        {"MoveSelectedRPC", {glm::vec3(1, 0, 1), std::vector<std::int32_t>{}}, {std::vector<std::int32_t>{}, glm::vec3(1, 0, 1)}},
        {"BombRPC", {glm::vec3(1, 0, 1)}, {glm::quat(1, 0, 0, 0)}},
        {"DestroyCastlePart", {std::int32_t(0)}, {0.0f}},
        {"ClientKillNotification", {std::string("Tank")}, {std::int32_t(5)}},
        {"EndBattleClient", {10.0f, true, std::int32_t(1), std::int32_t(2)}, {10.0f, std::int32_t(1), std::int32_t(2), true}},
        {"Disconnect", {}, {true}},
    };
    // On the client's copy of the master's castle, where none of these acts on the master's battle.
    kf::NetworkView& view = viewOf(castleOf(duel.client, true));
    // The sender is 1, the master, and the id is that of the view the calls are delivered to.
    const kf::net::CallInfo info{1, view.networkId()};
    for (const Call& call : calls) {
        EXPECT_EQ(view.deliver(call.name, call.swapped, info), CallResult::WrongArguments) << call.name;
        // Delivered means that the name and the types matched. It does not say that the castle
        // acted on the call, which depends on whose castle it is.
        EXPECT_EQ(view.deliver(call.name, call.args, info), CallResult::Delivered) << call.name;
    }
    // The arguments are the good ones for "ClientSpawn", so only the small first letter can cause
    // the refusal: names are matched by case.
    EXPECT_EQ(view.deliver("clientSpawn", calls[0].args, info), CallResult::UnknownOperation);
    // A real call, but the match controller's. The castle must not answer to it.
    EXPECT_EQ(view.deliver("StartGame", {}, info), CallResult::UnknownOperation);

    kf::Object* controller = duel.client.scene().find("Game initializer");
    ASSERT_NE(controller, nullptr);
    kf::NetworkView& game = *controller->get<kf::NetworkView>();
    // Both sides have to know the controller by the same fixed id for "StartGame" to find it.
    EXPECT_EQ(game.networkId(), kMatchControllerId);
    const std::vector<WireValue> extra{std::int32_t(1)};
    EXPECT_EQ(game.deliver("StartGame", extra, info), CallResult::WrongArguments);
    EXPECT_EQ(game.deliver("StartGame", {}, info), CallResult::Delivered);
}

// Both strengths, then the summary the client would carry the battle on from:
// the kills, the master's gold and bomb charge, every part of both castles.
TEST_F(CastleWire, OnlyTheMastersOwnCastleStreamsBothStrengthsMastersFirstThenTheBattleSummary) {
    CastleMultiplayer& mastersOwn = castleOf(duel.master, true);
    mastersOwn.masterCastleStrength = 3000.5f;
    mastersOwn.clientCastleStrength = 1200.25f;
    mastersOwn.masterKills = 4;
    mastersOwn.clientKills = 2;
    mastersOwn.gold = 350.0f;
    mastersOwn.bombProgress = 0.5f;
    mastersOwn.castleParts[1].strength = 12.5f;
    castleOf(duel.master, false).castleParts[2].strength = 7.0f;
    kf::net::StreamWriter writer;
    ASSERT_TRUE(viewOf(mastersOwn).writeStream(writer));
    std::vector<WireValue> expected{3000.5f, 1200.25f, std::int32_t(4), std::int32_t(2), 350.0f, 0.5f};
    for (const CastleMultiplayer* castle : {&mastersOwn, &castleOf(duel.master, false)})
        for (const CastlePart& part : castle->castleParts) expected.push_back(part.strength);
    EXPECT_EQ(writer.values(), expected);

    // The client's copy of the master's castle keeps it, its sides as the master wrote them.
    CastleMultiplayer& onClient = castleOf(duel.client, true);
    kf::net::StreamReader reader(writer.values());
    viewOf(onClient).readStream(reader, {1, viewOf(onClient).networkId()});
    const BattleSummary& heard = *onClient.object().get<BattleSummary>();
    ASSERT_TRUE(heard.heard);
    EXPECT_EQ(heard.masterKills, 4);
    EXPECT_EQ(heard.clientKills, 2);
    EXPECT_EQ(heard.masterGold, 350.0f);
    EXPECT_EQ(heard.masterBombCharge, 0.5f);
    ASSERT_EQ(heard.masterParts.size(), mastersOwn.castleParts.size());
    EXPECT_EQ(heard.masterParts[1], 12.5f);
    ASSERT_EQ(heard.clientParts.size(), mastersOwn.castleParts.size());
    EXPECT_EQ(heard.clientParts[2], 7.0f);

    for (CastleMultiplayer* silent : {&castleOf(duel.master, false), &castleOf(duel.client, false),
                                      &castleOf(duel.client, true)}) {
        kf::net::StreamWriter none;
        EXPECT_FALSE(silent->writeStream(none));
        EXPECT_TRUE(none.values().empty());
    }
}

TEST_F(CastleWire, AMalformedCastlePacketIsDroppedWithNothingChanged) {
    CastleMultiplayer& onClient = castleOf(duel.client, true);
    duel.frames(20);
    const float shown = onClient.masterCastleStrength;
    const float last = onClient.lastSerializeTime;
    const BattleSummary heard = *onClient.object().get<BattleSummary>();
    const std::vector<WireValue> wrong{std::int32_t(5), 1.0f};
    kf::net::StreamReader reader(wrong);
    viewOf(onClient).readStream(reader, {1, viewOf(onClient).networkId()});
    EXPECT_EQ(onClient.masterCastleStrength, shown);
    EXPECT_EQ(onClient.lastSerializeTime, last);
    // Strengths that fit and a summary that does not (a part's strength not finite): the summary stays as it was.
    std::vector<WireValue> badSummary{1.0f, 2.0f, std::int32_t(1), std::int32_t(1), 0.0f, 0.0f};
    for (std::size_t i = 0; i < 2 * onClient.castleParts.size(); ++i) badSummary.push_back(i == 3 ? NAN : 10.0f);
    kf::net::StreamReader badReader(badSummary);
    viewOf(onClient).readStream(badReader, {1, viewOf(onClient).networkId()});
    const BattleSummary& after = *onClient.object().get<BattleSummary>();
    EXPECT_EQ(after.masterKills, heard.masterKills);
    EXPECT_EQ(after.masterParts, heard.masterParts);
}

}  // namespace
}  // namespace keepfall::duel::test
