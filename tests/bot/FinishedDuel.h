#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/duel/support/SameDuelSeen.h"
#include "tests/duel/support/TrueResultLines.h"

namespace keepfall::test {

// Two bots' report lines of one duel played to its end: one master, one client,
// a result, the same duel seen from both sides and lines that tell it truly.
inline void expectOneFinishedDuel(const nlohmann::json& master, const nlohmann::json& client) {
    EXPECT_EQ(master["role"], "master");
    EXPECT_EQ(client["role"], "client");
    ASSERT_TRUE(master["result"] == "victory" || master["result"] == "defeat") << master;
    keepfall::duel::test::expectSameDuelSeen(master, client);
    keepfall::duel::test::expectTrueResultLines(master, client);
}

}  // namespace keepfall::test
