#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "content/duel/DuelCastle.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelPlayer.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/Unit.h"
#include "platform/config/GameSettings.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkView.h"
#include "tests/duel/support/HostileClient.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {

// What the master's battle is at a moment: every unit (side, place, health),
// both castles' strengths, the kills, the gold, what it has sent and whether
// its result shows. Two matches that went alike are equal in all of it.
struct MasterState {
    std::vector<std::tuple<std::string, glm::vec3, float>> units;
    float masterStrength = 0.0f, clientStrength = 0.0f;
    std::int32_t masterKills = 0, clientKills = 0;
    float gold = 0.0f;
    std::uint64_t bytesSent = 0;
    bool ended = false;
    bool operator==(const MasterState&) const = default;
};

// A real master's game beside a hostile second player on an in-process room
// server, stepped frame by frame at a fixed step: the master makes the room
// and opens its waiting room, the hostile client joins and makes its castle,
// the master's waiting room takes both into the battle, and a built-in
// player plays the master's side through its input. Nothing but the seed and
// what the hostile client sends decides it.
class MasterWithHostileClient {
    kf::net::LoopbackHub hub_;  // first: it outlives the clients' transports

public:
    static constexpr double kStep = keepfall::test::TwoEngines::kStep;

    explicit MasterWithHostileClient(std::uint64_t seed = 1)
        : master(hub_, seed, {}), hostile(hub_), player(*master.engine, master.input, seed) {}

    keepfall::test::EngineSide master;
    HostileClient hostile;
    DuelPlayer player;

    void frame() {
        hub_.advance(kStep);
        player.think();
        master.engine->frame(kStep);
        hostile.net().poll(kStep);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    bool stepUntil(const std::function<bool()>& done, int frameLimit) {
        for (int i = 0; i < frameLimit && !done(); ++i) frame();
        return done();
    }

    // Both in the battle, both castles initialised on the master. `forgePlace`
    // may move and turn the hostile castle from where an honest client makes it.
    bool meet(const std::function<void(glm::vec3& at, glm::quat& turn)>& forgePlace = {}) {
        const int limit = int(20.0 / kStep);
        const kf::GameSettings settings;
        master.client().setSceneSync(true);
        if (!master.network().connect() ||
            !hostile.net().connect({settings.roomServerHost, settings.roomServerPort, settings.applicationId, settings.region},
                                   settings.gameVersion))
            return false;
        const auto connected = [](const kf::net::NetworkClient& c) {
            return c.state() == kf::net::ConnectionState::ConnectedToMaster;
        };
        if (!stepUntil([&] { return connected(master.client()) && connected(hostile.net()); }, limit) ||
            !master.client().createRoom() || !stepUntil([&] { return master.client().inRoom(); }, limit))
            return false;
        master.client().loadScene(kDuelLobbyScene);
        if (!hostile.net().joinRandomRoom() || !stepUntil([&] { return hostile.net().inRoom(); }, limit)) return false;
        // Its castle where the waiting room makes the client's: the template's place mirrored.
        const kf::Prefab* castle = master.engine->templates().find(kDuelCastleTemplate);
        glm::vec3 at = castle->root().transform().localPosition();
        at.x = -at.x;
        glm::quat turn(1, 0, 0, 0);
        if (forgePlace) forgePlace(at, turn);
        hostileCastle = hostile.net().instantiate(kDuelCastleTemplate, at, turn);
        return stepUntil([&] { return clientsCastle() && clientsCastle()->gameUI && mastersCastle() && mastersCastle()->gameUI; },
                         limit);
    }

    CastleMultiplayer* mastersCastle() const { return DuelShared::of(*master.engine).localCastle(); }
    // The master's copy of the hostile client's castle.
    CastleMultiplayer* clientsCastle() const {
        kf::Object* o = master.network().find(hostileCastle);
        return o ? o->get<CastleMultiplayer>() : nullptr;
    }
    kf::net::NetworkId mastersCastleId() const { return mastersCastle()->object().get<kf::NetworkView>()->networkId(); }

    MasterState state() const {
        MasterState s;
        for (const Unit* unit : master.scene().findObjectsOfType<Unit>())
            s.units.emplace_back(unit->object().tag(), unit->transform().position(), unit->health);
        if (const CastleMultiplayer* own = mastersCastle()) {
            s.masterStrength = own->masterCastleStrength;
            s.clientStrength = own->clientCastleStrength;
            s.masterKills = own->masterKills;
            s.clientKills = own->clientKills;
            s.gold = own->gold;
        }
        // Shown from the end on; the castles go with the room.
        if (const GameUI* ui = master.scene().findObjectOfType<GameUI>())
            s.ended = ui->battleResultPanel && ui->battleResultPanel->activeInHierarchy();
        s.bytesSent = master.client().traffic().bytesSent;
        return s;
    }

    kf::net::NetworkId hostileCastle = kf::net::kNoNetworkId;
};

}  // namespace keepfall::duel::test
