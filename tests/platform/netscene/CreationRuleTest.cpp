// A game's rule over which of the other players' objects an engine makes its
// copy of: a refused copy never exists here, and its calls, streams and
// removal find nothing; the rule sees the template and the identity.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/netscene/support/NetLogCapture.h"
#include "tests/platform/netscene/support/NetSceneTest.h"

namespace kf::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

TEST_F(NetSceneTest, ACopyTheCreationRuleRefusesIsNeverMadeAndWhatComesForItFindsNothing) {
    const std::size_t before = probesIn(duel.master);  // the scene's own referee
    std::vector<std::string> asked;
    duel.master.network().setCreationRule([&](const std::string& templateName, const net::NetworkIdentity& identity) {
        asked.push_back(templateName);
        EXPECT_FALSE(identity.ownedLocally);
        EXPECT_EQ(identity.owner, duel.client.client().localPlayer()->actorNumber);
        return templateName != "Keep";
    });
    const net::NetworkId refused = idOf(duel.client.network().instantiate("Keep", {}, kNoTurn));
    const net::NetworkId made = idOf(duel.client.network().instantiate("Probe", {}, kNoTurn));
    ASSERT_TRUE(duel.stepUntil([&] { return duel.master.network().find(made) != nullptr; }));
    EXPECT_THAT(asked, ::testing::ElementsAre("Keep", "Probe"));
    EXPECT_EQ(duel.master.network().find(refused), nullptr);
    EXPECT_EQ(probesIn(duel.master), before + 1);

    // Its owner streams and removes it as usual; the master has nothing to hand them to.
    NetLogCapture log;
    duel.frames(20);
    ASSERT_TRUE(duel.client.network().destroy(*duel.client.network().find(refused)));
    duel.frames(10);
    EXPECT_EQ(probesIn(duel.master), before + 1);
    EXPECT_NE(probe(duel.master, made), nullptr);
    EXPECT_THAT(log.text(), Not(HasSubstr("no template")));
    // The master's own objects are its own to make, whatever the rule says.
    EXPECT_NE(duel.master.network().instantiate("Keep", {}, kNoTurn), nullptr);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
}  // namespace kf::test
