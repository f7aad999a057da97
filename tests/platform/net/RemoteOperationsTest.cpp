/*
 * Checks dispatch of remote operations by name. Handlers are registered with add, and invoke
 * matches a name and a list of wire values against them and answers with a CallResult. One test
 * sorts accepted calls from refused ones, the other runs handlers whose parameters between them
 * cover seven value types. Handlers that capture write into the test's locals, which show
 * afterwards whether they ran and with what.
 */
#include <gtest/gtest.h>

#include "platform/net/RemoteOperations.h"

namespace kf::net {
namespace {

TEST(RemoteOperations, RunsOnlyAnOperationOfThatNameWithExactlyItsArgumentTypes) {
    RemoteOperations ops;
    glm::vec3 point{0.0f};
    std::int32_t type = -1;
    int runs = 0;
    ops.add("ClientSpawn", [&](glm::vec3 p, std::int32_t t) {
        point = p;
        type = t;
        ++runs;
    });
    ops.add("Disconnect", [&] { ++runs; });

    struct Case {
        const char* name;
        std::vector<WireValue> args;
        CallResult result;
    };
    // The refusals are one argument short, a float where the int belongs, the right types swapped,
    // and one argument too many. Nothing is converted or ignored, and a name differing only in
    // case is unknown.
    const std::vector<Case> cases = {
        {"ClientSpawn", {glm::vec3(1, 2, 3), std::int32_t{4}}, CallResult::Delivered},
        {"ClientSpawn", {glm::vec3(1, 2, 3)}, CallResult::WrongArguments},
        {"ClientSpawn", {glm::vec3(1, 2, 3), 4.0f}, CallResult::WrongArguments},
        {"ClientSpawn", {std::int32_t{4}, glm::vec3(1, 2, 3)}, CallResult::WrongArguments},
        {"ClientSpawn", {glm::vec3(1, 2, 3), std::int32_t{4}, true}, CallResult::WrongArguments},
        {"clientspawn", {glm::vec3(1, 2, 3), std::int32_t{4}}, CallResult::UnknownOperation},
        {"Disconnect", {}, CallResult::Delivered},
        {"Disconnect", {true}, CallResult::WrongArguments},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ops.invoke(c.name, c.args), c.result);
    }
    // Two of the eight calls are delivered, one per handler, so a refused call that still ran its
    // handler would push this past 2.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(point, glm::vec3(1, 2, 3));
    EXPECT_EQ(type, 4);
}

TEST(RemoteOperations, TakesEveryWireTypeByValueOrReference) {
    RemoteOperations ops;
    std::vector<std::int32_t> ids;
    std::string text;
    // The argument list is a temporary that ends with the invoke statement, so the handler copies
    // the ids out.
    ops.add("MoveSelectedRPC", [&](const glm::vec3&, const std::vector<std::int32_t>& selected) { ids = selected; });
    ops.add("ClientKillNotification", [&](std::string type) { text = std::move(type); });
    ops.add("EndBattleClient", [](float, bool, std::int32_t, std::int32_t) {});
    ops.add("Turn", [](glm::quat) {});
    EXPECT_EQ(ops.invoke("MoveSelectedRPC", std::vector<WireValue>{glm::vec3(0), std::vector<std::int32_t>{5, 6}}),
              CallResult::Delivered);
    EXPECT_EQ(ops.invoke("ClientKillNotification", std::vector<WireValue>{std::string("Knight")}), CallResult::Delivered);
    EXPECT_EQ(ops.invoke("EndBattleClient", std::vector<WireValue>{12.5f, true, 3, 4}), CallResult::Delivered);
    EXPECT_EQ(ops.invoke("Turn", std::vector<WireValue>{glm::quat(1, 0, 0, 0)}), CallResult::Delivered);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(text, "Knight");
    EXPECT_TRUE(ops.has("Turn"));
    EXPECT_FALSE(ops.has("Spin"));
}

}  // namespace
}  // namespace kf::net
