/*
 * Plays a duel between two engines joined by one in-process hub, with no real waiting: time passes
 * only as frames are stepped. The constructor builds both sides, and play first has them meet,
 * then steps until each has a result or the time runs out. Each wait is a condition handed to
 * stepUntil with a frame limit, so a stalled connection or battle ends in a logged failure or a
 * report of the state so far.
 */
#include "duel/LocalDuel.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "duel/CastleMultiplayer.h"
#include "duel/DuelReport.h"
#include "duel/DuelRoomPolicy.h"
#include "duel/DuelShared.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

namespace {
constexpr double kMeetSeconds = 20.0;    // connecting, the waiting room and the load of the battle
constexpr double kLeaveSeconds = 2.0;    // after the result: the end's calls and leaving the room
constexpr std::uint64_t kSeedStride = 7919;  // the second player's seed, apart from the first's

// Needs an engine that carries a NetworkSystem; the result is used unchecked.
kf::net::NetworkClient& clientOf(const LocalDuel::Side& side) { return kf::NetworkSystem::of(*side.engine)->client(); }

// The division is cut to a whole number and one frame added, so a remainder is still covered: 2
// seconds at a step of 0.5 give 5 frames.
int framesIn(double seconds, double step) { return int(seconds / step) + 1; }
}  // namespace

LocalDuel::LocalDuel(const DuelEngineMaker& makeEngine, LocalDuelOptions options) : options_(std::move(options)) {
    master_.name = "Player 1";
    client_.name = "Player 2";
    std::uint64_t seed = options_.seed;
    // One seed serves a side's transport, engine and player alike. With the default seed of 1 the
    // master gets 1 and the client 7920.
    for (const auto& [side, level] : {std::pair{&master_, options_.masterLevel}, std::pair{&client_, options_.clientLevel}}) {
        side->engine = makeEngine(std::make_unique<kf::net::NetworkClient>(makeTransport(seed)), seed);
        side->engine->setInputSource(&side->input);
        side->player = std::make_unique<DuelPlayer>(*side->engine, side->input, seed, level);
        seed += kSeedStride;
    }
}

std::unique_ptr<kf::net::Transport> LocalDuel::makeTransport(std::uint64_t seed) {
    std::unique_ptr<kf::net::Transport> transport = hub_.makeTransport();
    if (options_.faults.any()) {
        kf::net::NetworkFaults faults = options_.faults;
        // A fault seed of 5 with player seeds 1 and 7920 becomes 4 and 7925, so the two lines fail
        // differently yet repeatably.
        faults.seed ^= seed;  // each player's line its own
        // Faults are timed by the hub's clock, which moves only with the stepped frames. The
        // callback holds this object's address, so the duel must stay in place while its
        // transports live.
        transport = std::make_unique<kf::net::FaultyTransport>(std::move(transport), faults,
                                                               [this] { return hub_.nowMicros(); });
    }
    return options_.wrapTransport ? options_.wrapTransport(std::move(transport)) : std::move(transport);
}

void LocalDuel::frame() {
    // The server's clock moves before either player, so both run their frame against the same
    // server time.
    advanceServer(options_.step);
    frameOf(master_, options_.step);
    frameOf(client_, options_.step);
}

void LocalDuel::advanceServer(double seconds) { hub_.advance(seconds); }

void LocalDuel::frameOf(Side& side, double seconds) {
    if (options_.builtInPlayers) side.player->think();
    side.engine->frame(seconds);
}

// The condition is tested before each frame and once more at the end, so it may be called again
// after it has held and must bear that. If it holds at once, no frame runs.
bool LocalDuel::stepUntil(const std::function<bool()>& done, int frameLimit) {
    for (int i = 0; i < frameLimit && !done(); ++i) frame();
    return done();
}

bool LocalDuel::meet() {
    const int limit = framesIn(kMeetSeconds, options_.step);
    const auto connected = [](const Side& side) {
        return clientOf(side).state() == kf::net::ConnectionState::ConnectedToMaster;
    };
    // A castle alone is not enough; its gameUI must be set too.
    const auto initialised = [](const Side& side) {
        const CastleMultiplayer* own = DuelShared::of(*side.engine).localCastle();
        return own && own->gameUI;
    };
    // The first player makes the room and waits in it; the second finds it.
    for (Side* side : {&master_, &client_}) {
        clientOf(*side).setNickname(side->name);
        clientOf(*side).setSceneSync(true);
    }
    // Each step needs the one before it, and the chain stops at the first failure. The room must
    // exist before the second player searches, or the random join would find nothing.
    if (!kf::NetworkSystem::of(*master_.engine)->connect() || !stepUntil([&] { return connected(master_); }, limit) ||
        !clientOf(master_).createRoom(kf::proto::kMaxSeats, duelRoomPolicy()) ||
        !stepUntil([&] { return clientOf(master_).inRoom(); }, limit)) {
        spdlog::error("local duel: the first player found no room service");
        return false;
    }
    // Scene sync was switched on for both above, so the second player follows the master's scenes
    // without a load of its own.
    clientOf(master_).loadScene(options_.lobbyScene);
    if (!kf::NetworkSystem::of(*client_.engine)->connect() || !stepUntil([&] { return connected(client_); }, limit) ||
        !clientOf(client_).joinRandomRoom()) {
        spdlog::error("local duel: the second player found no room service");
        return false;
    }
    if (!stepUntil([&] { return initialised(master_) && initialised(client_); }, limit)) {
        spdlog::error("local duel: the battle did not start on both players");
        return false;
    }
    master_.master = clientOf(master_).isMasterClient();
    client_.master = clientOf(client_).isMasterClient();
    return true;
}

bool LocalDuel::ended(const Side& side) const {
    const CastleMultiplayer* own = DuelShared::of(*side.engine).localCastle();
    // A side whose castle is gone counts as ended, so it cannot hold the duel up until the time
    // limit.
    return !own || own->battleEnded;
}

nlohmann::json LocalDuel::play() {
    nlohmann::json lines = nlohmann::json::array();
    if (!meet()) return lines;
    // Each side as it stands when its result comes up (leaving the room
    // afterwards takes the castles away), then its traffic once both have left.
    Side* sides[] = {&master_, &client_};
    nlohmann::json seen[2];
    // A null entry means not yet reported. Each side is captured once, on the first check that
    // finds it ended, and keeps that report while the other plays on.
    const auto bothEnded = [&] {
        for (int i = 0; i < 2; ++i)
            if (seen[i].is_null() && ended(*sides[i])) seen[i] = report(*sides[i]);
        return !seen[0].is_null() && !seen[1].is_null();
    };
    if (!stepUntil(bothEnded, framesIn(options_.seconds, options_.step)))
        for (int i = 0; i < 2; ++i)
            if (seen[i].is_null()) seen[i] = report(*sides[i]);
    // This condition never holds, so every frame of the leaving time is run.
    stepUntil([] { return false; }, framesIn(kLeaveSeconds, options_.step));
    for (int i = 0; i < 2; ++i) {
        const kf::net::TransportTraffic traffic = clientOf(*sides[i]).traffic();
        seen[i]["bytesSent"] = traffic.bytesSent;
        seen[i]["bytesReceived"] = traffic.bytesReceived;
        lines.push_back(seen[i]);
    }
    return lines;
}

nlohmann::json LocalDuel::report(const Side& side) const {
    return duelReport(*side.engine, {side.name, side.master, side.player->deployed(), clientOf(side).traffic()});
}

}  // namespace keepfall::duel
