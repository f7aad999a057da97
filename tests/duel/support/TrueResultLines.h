#pragma once
// Each field of both players' lines of one duel held against the other's: a
// line is true only if the two agree on everything one of them could be wrong
// about. Checked for the master's line against the client's and the other way.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace keepfall::duel::test {

// The client's figure for the castle left standing is the master's from its
// last castle packet, a third of a second (two thirds with one lost) before the
// end: never below the master's, at most what units take off a castle meanwhile.
inline constexpr float kStrengthLag = 100.0f;

// Whole seconds from "MM:SS"; -1 when it is not that.
inline int secondsOf(const std::string& text) {
    int minutes = 0, seconds = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d%c", &minutes, &seconds, &tail) != 2 || seconds >= 60) return -1;
    return minutes * 60 + seconds;
}

inline void expectStrengthsAgree(float masters, float clients, const nlohmann::json& line) {
    if (masters == 0.0f) {
        EXPECT_EQ(clients, 0.0f) << line;
        return;
    }
    EXPECT_GE(clients, masters) << line;
    EXPECT_LE(clients, masters + kStrengthLag) << line;
}

inline void expectTrueResultLines(const nlohmann::json& master, const nlohmann::json& client) {
    struct Field {
        const char* name;
        std::function<void(const nlohmann::json& own, const nlohmann::json& other, bool isMaster)> check;
    };
    const Field fields[] = {
        {"role", [](auto& own, auto&, bool isMaster) { EXPECT_EQ(own["role"], isMaster ? "master" : "client"); }},
        {"result",
         [](auto& own, auto& other, bool) {
             EXPECT_TRUE(own["result"] == "victory" || own["result"] == "defeat") << own;
             EXPECT_NE(own["result"], other["result"]);
         }},
        {"duration", [](auto& own, auto& other, bool) { EXPECT_EQ(own["duration"], other["duration"]); }},
        {"durationText",
         [](auto& own, auto&, bool) {
             EXPECT_EQ(secondsOf(own["durationText"]), int(own["duration"].template get<float>())) << own;
         }},
        {"ownKills", [](auto& own, auto& other, bool) { EXPECT_EQ(own["ownKills"], other["opponentKills"]); }},
        {"opponentKills", [](auto& own, auto& other, bool) { EXPECT_EQ(own["opponentKills"], other["ownKills"]); }},
        {"ownStrength",
         [](auto& own, auto& other, bool isMaster) {
             const float mine = own["ownStrength"], theirs = other["opponentStrength"];
             // The fallen castle stands at 0 on both; the winner's does not (no
             // duel here has both fall in one frame).
             EXPECT_EQ(mine > 0.0f, own["result"] == "victory") << own;
             isMaster ? expectStrengthsAgree(mine, theirs, own) : expectStrengthsAgree(theirs, mine, own);
         }},
        {"opponentStrength",
         [](auto& own, auto& other, bool isMaster) {
             const float mine = own["opponentStrength"], theirs = other["ownStrength"];
             EXPECT_EQ(mine > 0.0f, own["result"] == "defeat") << own;
             isMaster ? expectStrengthsAgree(mine, theirs, own) : expectStrengthsAgree(theirs, mine, own);
         }},
    };
    for (const Field& field : fields)
        for (const bool isMaster : {true, false}) {
            SCOPED_TRACE(std::string(isMaster ? "master's " : "client's ") + field.name);
            const nlohmann::json& own = isMaster ? master : client;
            ASSERT_TRUE(own.contains(field.name)) << own;
            field.check(own, isMaster ? client : master, isMaster);
        }
}

}  // namespace keepfall::duel::test
