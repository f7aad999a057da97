#pragma once
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "tests/platform/netscene/support/Probe.h"
#include "tests/support/TwoEngines.h"

namespace kf::test {

using keepfall::test::EngineSide;

// Two engines with the test content, in one room, both in the "Lobby" scene.
class NetSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        addTestContent(*duel.master.engine);
        addTestContent(*duel.client.engine);
        ASSERT_TRUE(duel.meet());
        ASSERT_TRUE(duel.loadScene("Lobby"));
    }

    static Probe* probe(const EngineSide& side, net::NetworkId id) {
        Object* object = side.network().find(id);
        return object ? object->get<Probe>() : nullptr;
    }
    static net::NetworkId idOf(const Object* object) {
        const NetworkView* view = object ? object->get<NetworkView>() : nullptr;
        return view ? view->networkId() : net::kNoNetworkId;
    }

    // The test objects of that side's scene, hidden ones included.
    static std::size_t probesIn(const EngineSide& side) { return side.scene().findObjectsOfType<Probe>(true).size(); }

    keepfall::test::TwoEngines duel;
};

}  // namespace kf::test
