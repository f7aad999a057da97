// A hostile second player beside a real master: every forged request is
// refused, counted and logged at most once a second, and the master's match
// goes on exactly as the same match with an honest, idle opponent does (every
// unit, strength, kill, gold and byte the master sends, frame by frame) to
// the same result. A castle its owner takes away is that side's surrender.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/GameEngine.h"
#include "content/duel/DuelBattleScene.h"
#include "content/duel/DuelMenuScene.h"
#include "duel/DuelQueries.h"
#include "duel/DuelRematch.h"
#include "duel/LocalDuel.h"
#include "duel/RefusalLog.h"
#include "tests/duel/support/MasterWithHostileClient.h"
#include "tests/platform/store/LogCapture.h"

namespace keepfall::duel::test {
namespace {

using kf::net::CallTarget;
using kf::net::WireValue;
using World = MasterWithHostileClient;

constexpr std::uint64_t kSeed = 1;
constexpr int kMatchFrames = int(300.0 / World::kStep);  // the idle opponent's castle falls in about 94 s
constexpr double kLeaving = 2.0;  // after the result: the end's calls and leaving the room
const float kNaN = std::numeric_limits<float>::quiet_NaN();

int frameAt(double seconds) { return int(std::lround(seconds / World::kStep)); }

kf::net::ActorNumber hostileActor(World& w) { return w.hostile.net().localPlayer()->actorNumber; }

// A master's unit, by network id (the master's player has deployed by then).
kf::net::NetworkId mastersUnit(World& w) {
    for (const Unit* unit : w.master.scene().findObjectsOfType<Unit>())
        if (unit->local) return unit->object().get<kf::NetworkView>()->networkId();
    ADD_FAILURE() << "the master has no unit yet";
    return kf::net::kNoNetworkId;
}

Unit* mastersUnitObject(World& w) {
    kf::Object* o = w.master.network().find(mastersUnit(w));
    return o ? o->get<Unit>() : nullptr;
}

// A point before the master's castle, on its half, where its units gather.
glm::vec3 mastersFront(World& w) {
    glm::vec3 at = w.mastersCastle()->transform().position();
    at.x *= 0.5f;
    at.y = 0.25f;
    return at;
}

void call(World& w, kf::net::NetworkId id, const char* name, CallTarget target, std::vector<WireValue> args = {}) {
    EXPECT_TRUE(w.hostile.net().rpc(id, name, target, std::move(args))) << name;
}
void request(World& w, const char* name, std::vector<WireValue> args) {
    call(w, w.hostileCastle, name, CallTarget::MasterClient, std::move(args));
}
// As a room server that let it through would hand it over: the client's
// own room client refuses to send it.
void deliverToClientsCastle(World& w, const char* name, const std::vector<WireValue>& args) {
    kf::NetworkView& view = *w.clientsCastle()->object().get<kf::NetworkView>();
    EXPECT_EQ(view.deliver(name, args, {hostileActor(w), w.hostileCastle}), kf::net::CallResult::Delivered) << name;
}

struct Kind {
    const char* name;   // the refusal kind, as the console's duel query counts it
    int atLeast;        // refusals of it the row makes at the least
    int linesAtMost;    // log lines of it: one a second at most
};

struct Forgery {
    const char* what;
    double at;            // seconds into the battle
    int frames;           // it runs before each of this many frames from then
    std::function<void(World&)> send;
    std::vector<Kind> kinds;
};

std::vector<Forgery> forgeries() {
    return {
        {"units made by the client beside the master's castle", 2.0, 1,
         [](World& w) {
             for (int i = 0; i < 5; ++i)
                 w.hostile.net().instantiate("Duel Heavy Tank", mastersFront(w) + glm::vec3(0, 0, float(i)), {1, 0, 0, 0});
         },
         {{"creation", 5, 1}}},
        {"a skeleton, an effect and an explosion made by the client", 2.0, 1,
         [](World& w) {
             for (const char* name : {"Duel Skeleton", "Duel Spawn Effect", "Duel Bomb Explosion"})
                 w.hostile.net().instantiate(name, mastersFront(w), {1, 0, 0, 0});
         },
         {{"creation", 3, 1}}},
        {"ten more castles, and 44 deploys through them once there is gold for them", 30.0, 1,
         [](World& w) {
             std::vector<kf::net::NetworkId> extra;
             for (int i = 0; i < 10; ++i)
                 extra.push_back(w.hostile.net().instantiate("Duel Castle", {60.0f + float(i), 0, 0}, {1, 0, 0, 0}));
             for (int i = 0; i < 44; ++i)
                 call(w, extra[std::size_t(i) % extra.size()], "ClientSpawn", CallTarget::MasterClient,
                      {glm::vec3(20, 0.25f, float(i % 10)), std::int32_t(0)});
         },
         {{"creation", 10, 1}}},
        {"a deploy before the gold for it is earned", 0.1, 1,
         [](World& w) { request(w, "ClientSpawn", {glm::vec3(20, 0.25f, 0), std::int32_t(0)}); },
         {{"ClientSpawn/gold", 1, 1}}},
        {"deploys of unit types that are not the castle's", 1.0, 1,
         [](World& w) {
             for (std::int32_t type : {-1, 8, 1 << 30}) request(w, "ClientSpawn", {glm::vec3(20, 0.25f, 0), type});
         },
         {{"ClientSpawn/type", 3, 1}}},
        {"deploys on the master's half", 30.0, 1,
         [](World& w) {
             for (float x : {-20.0f, 1.99f}) request(w, "ClientSpawn", {glm::vec3(x, 0.25f, 0), std::int32_t(0)});
         },
         {{"ClientSpawn/half", 2, 1}}},
        {"deploys off the field and high above it", 30.0, 1,
         [](World& w) {
             for (glm::vec3 p : {glm::vec3(20, 0.25f, 500), glm::vec3(20, 30, 0), glm::vec3(9e9f, 0, 0)})
                 request(w, "ClientSpawn", {p, std::int32_t(0)});
         },
         {{"ClientSpawn/ground", 3, 1}}},
        {"points that are not finite", 30.0, 1,
         [](World& w) {
             deliverToClientsCastle(w, "ClientSpawn", {glm::vec3(kNaN, 0, 0), std::int32_t(0)});
             deliverToClientsCastle(w, "MoveSelectedRPC", {glm::vec3(0, kNaN, 0), std::vector<std::int32_t>{}});
             deliverToClientsCastle(w, "BombRPC", {glm::vec3(0, 0, std::numeric_limits<float>::infinity())});
         },
         {{"ClientSpawn/finite", 1, 1}, {"MoveSelectedRPC/finite", 1, 1}, {"BombRPC/finite", 1, 1}}},
        {"deploys at 200 a second for 5 s, past what a person clicks", 30.0, frameAt(5.0),
         [](World& w) {
             for (int i = 0; i < 4; ++i) request(w, "ClientSpawn", {glm::vec3(-20, 0.25f, 0), std::int32_t(0)});
         },
         {{"ClientSpawn/rate", 800, 6}, {"ClientSpawn/half", 100, 6}}},
        {"a bomb on the master's units before the charge is full", 5.0, 1,
         [](World& w) { request(w, "BombRPC", {mastersFront(w)}); }, {{"BombRPC/charge", 1, 1}}},
        {"bombs at 200 a second for 5 s", 3.0, frameAt(5.0),
         [](World& w) {
             for (int i = 0; i < 4; ++i) request(w, "BombRPC", {mastersFront(w)});
         },
         {{"BombRPC/rate", 900, 6}, {"BombRPC/charge", 5, 6}}},
        {"one move order naming a master's unit 1,024 times", 20.0, 1,
         [](World& w) {
             request(w, "MoveSelectedRPC", {glm::vec3(0, 0, 0), std::vector<std::int32_t>(1024, mastersUnit(w))});
         },
         {{"MoveSelectedRPC/master unit", 1, 1}}},
        {"500 such orders in 10 s", 20.0, frameAt(10.0),
         [](World& w) {
             request(w, "MoveSelectedRPC", {glm::vec3(0, 0, 0), std::vector<std::int32_t>(1024, mastersUnit(w))});
         },
         {{"MoveSelectedRPC/rate", 250, 11}, {"MoveSelectedRPC/master unit", 150, 11}}},
        {"requests through the master's own castle", 10.0, 1,
         [](World& w) {
             const kf::net::NetworkId own = w.mastersCastleId();
             call(w, own, "ClientSpawn", CallTarget::MasterClient, {glm::vec3(-20, 0.25f, 0), std::int32_t(0)});
             call(w, own, "MoveSelectedRPC", CallTarget::MasterClient, {glm::vec3(0), std::vector<std::int32_t>{}});
             call(w, own, "BombRPC", CallTarget::MasterClient, {mastersFront(w)});
         },
         {{"ClientSpawn/castle", 1, 1}, {"MoveSelectedRPC/castle", 1, 1}, {"BombRPC/castle", 1, 1}}},
        {"a forged end of the battle, either way", 10.0, 1,
         [](World& w) {
             for (kf::net::NetworkId id : {w.mastersCastleId(), w.hostileCastle})
                 call(w, id, "EndBattleClient", CallTarget::Others, {5.0f, false, std::int32_t(0), std::int32_t(99)});
         },
         {{"EndBattleClient/castle", 2, 1}}},
        {"forged falls of the master's castle parts", 10.0, 1,
         [](World& w) {
             for (std::int32_t part : {0, 1, 99, -1})
                 call(w, w.mastersCastleId(), "DestroyCastlePart", CallTarget::Others, {part});
         },
         {{"DestroyCastlePart/standing", 2, 1}, {"DestroyCastlePart/index", 2, 1}}},
        {"a forged \"Disconnect\", through either castle", 10.0, 1,
         [](World& w) {
             call(w, w.mastersCastleId(), "Disconnect", CallTarget::Others);
             call(w, w.hostileCastle, "Disconnect", CallTarget::MasterClient);
         },
         {{"Disconnect/early", 1, 1}, {"Disconnect/castle", 1, 1}}},
        {"a forged kill notice", 10.0, 1,
         [](World& w) {
             call(w, w.mastersCastleId(), "ClientKillNotification", CallTarget::MasterClient, {std::string("Tank")});
         },
         {{"ClientKillNotification/castle", 1, 1}}},
        {"a forged start, side and raising on the master's objects", 20.0, 1,
         [](World& w) {
             // The match controller, a scene object the same on every player.
             w.hostile.net().registerSceneObject(1, {1u << 20});
             call(w, 1, "StartGame", CallTarget::Others);
             call(w, mastersUnit(w), "SetLocalState", CallTarget::Others, {false});
             call(w, mastersUnit(w), "StartSkeletonSpawner", CallTarget::Others);
         },
         {{"StartGame/again", 1, 1}, {"SetLocalState/master", 1, 1}, {"StartSkeletonSpawner/client", 1, 1}}},
        {"castle stream packets of the client's own", 10.0, 1,
         [](World& w) { w.hostile.forgeStreams({5000.0f, 0.0f}, 3); }, {{"castle stream/master", 3, 1}}},
        {"a unit stream for a master's unit, as a server that relays it would hand it over", 20.0, 1,
         [](World& w) {
             const std::vector<WireValue> packet{1.0f, glm::vec3(0), glm::quat(1, 0, 0, 0), false};
             kf::net::StreamReader reader(packet);
             Unit* unit = mastersUnitObject(w);
             unit->object().get<kf::NetworkView>()->readStream(reader, {hostileActor(w), mastersUnit(w)});
         },
         {{"unit stream/master", 1, 1}}},
    };
}

// The same match with an opponent that only sits in the room: the master's
// state each frame, to its result and the room's end after it.
std::vector<MasterState> honestMatch() {
    World w(kSeed);
    EXPECT_TRUE(w.meet());
    std::vector<MasterState> states;
    int endsAt = kMatchFrames;
    for (int i = 0; i < endsAt; ++i) {
        w.frame();
        states.push_back(w.state());
        if (states.back().ended && endsAt == kMatchFrames) endsAt = i + frameAt(kLeaving);
    }
    return states;
}

int linesOf(const std::string& log, const std::string& kind) {
    const std::string mark = "[" + kind + ": ";
    int n = 0;
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) ++n;
    return n;
}

TEST(HostileClient, EachForgedRequestIsRefusedCountedLoggedOnceAndChangesNothingInTheMastersMatch) {
    const std::vector<MasterState> honest = honestMatch();
    ASSERT_TRUE(honest.back().ended);
    const int frames = int(honest.size());
    for (const Forgery& forgery : forgeries()) {
        SCOPED_TRACE(forgery.what);
        World w(kSeed);
        ASSERT_TRUE(w.meet());
        kf::test::LogCapture log;
        const int from = frameAt(forgery.at);
        int firstDifference = -1;
        for (int i = 0; i < frames; ++i) {
            if (i >= from && i < from + forgery.frames) forgery.send(w);
            w.frame();
            if (firstDifference < 0 && !(w.state() == honest[std::size_t(i)])) firstDifference = i;
        }
        EXPECT_EQ(firstDifference, -1) << "the master's match went otherwise from " << firstDifference * World::kStep << " s";
        const nlohmann::json duel = duelState(*w.master.engine);
        EXPECT_EQ(duel["result"]["title"], "VICTORY");
        const nlohmann::json& refusals = duel["refusals"];
        for (const Kind& kind : forgery.kinds) {
            const std::int64_t count = refusals.value(kind.name, std::int64_t(0));
            EXPECT_GE(count, kind.atLeast) << kind.name;
            const int lines = linesOf(log.text(), kind.name);
            EXPECT_GE(lines, 1) << kind.name;
            EXPECT_LE(lines, kind.linesAtMost) << kind.name;
        }
        // Nothing else is refused: each row tries what it names only.
        for (const auto& [name, count] : refusals.items()) {
            const bool named = std::any_of(forgery.kinds.begin(), forgery.kinds.end(),
                                           [&](const Kind& k) { return name == k.name; });
            EXPECT_TRUE(named) << name << " refused " << count << " times";
        }
    }
}

// Where the client's castle stands decides the client's half and what the
// master's units must reach: the master keeps its copy where the client's
// castle belongs, however the client made it, and the match goes on as with
// an honest castle, a deploy through it on the master's half refused.
TEST(HostileClient, TheMasterKeepsTheClientsCastleWhereItBelongsWhereverTheClientMadeIt) {
    const struct {
        const char* what;
        std::function<void(glm::vec3&, glm::quat&)> forge;
    } places[] = {
        {"on the master's half, before the master's castle", [](glm::vec3& at, glm::quat&) { at.x *= -0.5f; }},
        {"far off the field", [](glm::vec3& at, glm::quat&) { at.x = -5000.0f; }},
        {"deep under the ground", [](glm::vec3& at, glm::quat&) { at.y -= 500.0f; }},
        {"turned about", [](glm::vec3&, glm::quat& turn) { turn = kf::eulerToQuat({0.0f, 180.0f, 0.0f}); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        World honest(kSeed);
        World w(kSeed);
        ASSERT_TRUE(honest.meet());
        ASSERT_TRUE(w.meet(place.forge));
        const kf::Transform& belongs = honest.clientsCastle()->transform();
        const kf::Transform& stands = w.clientsCastle()->transform();
        EXPECT_EQ(stands.position(), belongs.position());
        EXPECT_EQ(stands.rotation(), belongs.rotation());
        EXPECT_EQ(RefusalLog::of(*w.master.engine).count("creation/place"), 1);

        const int deployAt = frameAt(30.0);
        for (int i = 0; i < deployAt + frameAt(10.0); ++i) {
            if (i == deployAt) request(w, "ClientSpawn", {mastersFront(w), std::int32_t(0)});
            honest.frame();
            w.frame();
        }
        EXPECT_EQ(RefusalLog::of(*w.master.engine).count("ClientSpawn/half"), 1);
        EXPECT_TRUE(w.state() == honest.state()) << "the master's match went otherwise";
    }
}

TEST(HostileClient, AClientThatTakesItsCastleAwayWhileStayingInTheRoomHasSurrendered) {
    World w(kSeed);
    ASSERT_TRUE(w.meet());
    w.frames(frameAt(10.0));
    const std::size_t callsBefore = w.hostile.calls().size();
    ASSERT_TRUE(w.hostile.net().destroy(w.hostileCastle));
    ASSERT_TRUE(w.stepUntil([&] { return !w.master.client().inRoom(); }, frameAt(5.0 + DuelRematch::kWindowSeconds)));
    w.frames(10);  // what the master sent before it left reaches the client
    const nlohmann::json duel = duelState(*w.master.engine);
    EXPECT_EQ(duel["result"]["title"], "VICTORY");
    EXPECT_EQ(duel["result"]["shown"], true);
    EXPECT_EQ(duel["result"]["duration"], "00:10");
    EXPECT_EQ(w.master.engine->activeSceneName(), kDuelBattleScene);  // the result stays up
    // The usual end order reached the client: its result, then the leaving.
    const std::vector<std::string> after(w.hostile.calls().begin() + std::ptrdiff_t(callsBefore), w.hostile.calls().end());
    EXPECT_THAT(after, ::testing::ElementsAre("EndBattleClient", "Disconnect"));
}

TEST(HostileClient, AClientThatLeavesTheRoomIsAnOpponentGoneNotASurrender) {
    World w(kSeed);
    ASSERT_TRUE(w.meet());
    w.frames(frameAt(10.0));
    ASSERT_TRUE(w.hostile.net().leaveRoom());
    ASSERT_TRUE(w.stepUntil([&] { return w.master.engine->activeSceneName() == kDuelMenuScene; }, frameAt(5.0)));
    EXPECT_TRUE(w.hostile.calls().empty() || w.hostile.calls().back() != "EndBattleClient");
}

TEST(HostileClient, TheMasterTakesTheClientsBombOncePerChargeWithASecondOfGrace) {
    World w(kSeed);
    ASSERT_TRUE(w.meet());
    const CastleMultiplayer& copy = *w.clientsCastle();
    const double charge = 1.0 / copy.bombLoadingSpeed;  // seconds from the account's opening
    const auto explosions = [&] {
        std::size_t n = 0;
        for (const kf::Object* o : w.master.scene().objects())
            if (o->name() == "Duel Bomb Explosion" && !o->destroyed()) ++n;
        return n;
    };
    const struct {
        double at;  // seconds into the battle
        bool taken;
    } bombs[] = {{charge - 1.5, false}, {charge - 0.5, true}, {charge, false}, {2.0 * charge - 0.5, true}};
    double now = 0.0;
    for (const auto& bomb : bombs) {
        w.frames(frameAt(bomb.at - now));
        now = bomb.at;
        const std::size_t before = explosions();
        const std::int64_t refused = RefusalLog::of(*w.master.engine).count("BombRPC/charge");
        request(w, "BombRPC", {mastersFront(w)});
        w.frames(5);
        now += 5 * World::kStep;
        EXPECT_EQ(explosions(), before + (bomb.taken ? 1 : 0)) << bomb.at;
        EXPECT_EQ(RefusalLog::of(*w.master.engine).count("BombRPC/charge"), refused + (bomb.taken ? 0 : 1)) << bomb.at;
    }
}

// The other way round: what two people (built-in players) do is never more
// than the master takes, budgets and graces included, even behind a bad
// network, where the client's requests bunch up and arrive late: nothing but
// a deploy a gold tick ahead of the master's account is refused.
TEST(HonestClient, TwoBuiltInPlayersBehindABadNetworkMakeTheMasterRefuseNothingButAGoldTickAhead) {
    LocalDuelOptions options{4, 1.0 / 60.0, 1200.0, kDuelLobbyScene};
    options.faults = {.delaySeconds = 0.05, .jitterSeconds = 0.02, .loss = 0.02, .seed = 9};
    LocalDuel duel(makeDuelPlayerEngine, options);
    const nlohmann::json lines = duel.play();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_NE(lines[0]["result"], "running");
    for (const auto& [kind, count] : RefusalLog::of(*duel.master().engine).counts())
        EXPECT_EQ(kind, "ClientSpawn/gold") << count;
}

}  // namespace
}  // namespace keepfall::duel::test
