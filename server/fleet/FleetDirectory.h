#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/CountedLog.h"
#include "server/core/room/OtherServers.h"
#include "server/fleet/FleetRecord.h"
#include "server/fleet/FleetUrl.h"

struct redisContext;

namespace kf::server {

struct FleetSettings {
    FleetUrl directory;
    // A server whose heartbeats stop drops out of the directory within the expiry.
    std::chrono::milliseconds heartbeat{500};
    std::chrono::milliseconds expiry{2000};
    // A directory slower than this counts as down until the next heartbeat.
    std::chrono::milliseconds timeout{250};
};

// This server's place in a fleet whose directory is Redis. Its own thread does all
// the talking to Redis: on every heartbeat it writes this server's record (with an
// expiry) and reads the others'. The room threads only read what it last read,
// under a lock it holds for a swap, so a directory that is down or slow never
// holds them up: the server then runs its own rooms alone, and says so.
class FleetDirectory final : public OtherServers {
public:
    // What this server is now, asked on the directory's thread before each heartbeat.
    using RecordSource = std::function<FleetRecord()>;

    FleetDirectory(FleetSettings settings, RecordSource source);
    ~FleetDirectory() override;
    FleetDirectory(const FleetDirectory&) = delete;
    FleetDirectory& operator=(const FleetDirectory&) = delete;

    // self: where players reach this server, as the others will send them.
    void start(ServerAddress self);
    // Takes this server's record out of the directory and ends the thread.
    void stop();

    std::optional<ServerAddress> withOpenRoom(const LobbyKey& lobby) const override;
    std::optional<ServerAddress> withPrivateRoom(std::string_view code) const override;

    bool reachable() const { return reachable_.load(std::memory_order_relaxed); }
    std::size_t otherServers() const;
    // Of those, the ones this server would send a searching player to.
    std::size_t serversWithWaitingRooms() const;
    std::uint64_t recordsRefused() const { return recordsRefused_.load(std::memory_order_relaxed); }

private:
    void run();
    bool connect();
    // Writes this server's record and reads the others'; false when the directory failed.
    bool beat();
    bool readOthers(const std::vector<std::string>& members);
    void leave();
    void lost(const std::string& why);

    FleetSettings settings_;
    RecordSource source_;
    ServerAddress self_;
    std::string selfName_;
    redisContext* redis_ = nullptr;  // the directory thread's alone
    std::thread thread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;

    mutable std::mutex othersMutex_;
    std::vector<FleetRecord> others_;
    std::atomic<bool> reachable_{false};
    bool saidAlone_ = false;
    std::atomic<std::uint64_t> recordsRefused_{0};
    link::CountedLog refusals_{"refused"};
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace kf::server
