#pragma once
// What both players' match lines of one duel must agree on: one winner, one
// clock and the same kills, each side's own being the other's opponent's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace keepfall::duel::test {

inline void expectSameDuelSeen(const nlohmann::json& master, const nlohmann::json& client) {
    EXPECT_NE(master["result"], client["result"]);
    EXPECT_EQ(master["durationText"], client["durationText"]);
    EXPECT_EQ(master["ownKills"], client["opponentKills"]);
    EXPECT_EQ(master["opponentKills"], client["ownKills"]);
}

}  // namespace keepfall::duel::test
