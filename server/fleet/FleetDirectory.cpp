/*
 * A background thread publishes this server's record in a shared Redis directory at each heartbeat
 * and reads back the records of the other servers. The result replaces others_ under othersMutex_,
 * and the lookups answer from that copy, so they never wait for the network. The Redis connection
 * belongs to the thread alone: a failed beat drops it together with the copy, and the next round
 * connects again. Once started, the thread runs until stop, which wakes it, lets it withdraw the
 * record and joins it.
 */
#include "server/fleet/FleetDirectory.h"

#include <algorithm>
#include <utility>

#include <hiredis/hiredis.h>

#include "protocol/ProtocolLimits.h"
#include "server/core/ServerLog.h"

namespace kf::server {

namespace {

constexpr const char* kServerSet = "keepfall:fleet:servers";
constexpr const char* kRecordPrefix = "keepfall:fleet:server:";
// A directory that lists more servers than this is read only this far.
constexpr std::size_t kMaxFleetServers = 1024;

// Splits the time into whole seconds and the rest in microseconds: 1500 ms gives 1 s and 500000
// us.
timeval asTimeval(std::chrono::milliseconds ms) {
    return {static_cast<time_t>(ms.count() / 1000), static_cast<suseconds_t>((ms.count() % 1000) * 1000)};
}

std::string nameOf(const ServerAddress& address) { return address.host + ":" + std::to_string(address.port); }

// Owns one hiredis reply and frees it at scope exit; it may stay null, so an early return after a
// failed read needs no cleanup.
struct Reply {
    redisReply* reply = nullptr;
    ~Reply() {
        if (reply) freeReplyObject(reply);
    }
};

// The next pipelined reply, or null (with the context's error) when none came.
bool nextReply(redisContext* redis, Reply& out) {
    void* reply = nullptr;
    if (redisGetReply(redis, &reply) != REDIS_OK || !reply) return false;
    out.reply = static_cast<redisReply*>(reply);
    return true;
}

bool isString(const redisReply* r) { return r->type == REDIS_REPLY_STRING; }

}  // namespace

FleetDirectory::FleetDirectory(FleetSettings settings, RecordSource source)
    : settings_(std::move(settings)), source_(std::move(source)) {}

FleetDirectory::~FleetDirectory() { stop(); }

// self_ and selfName_ are set before the thread exists, so it can read them without a lock. A
// second call while the thread runs does nothing.
void FleetDirectory::start(ServerAddress self) {
    if (thread_.joinable()) return;
    self_ = std::move(self);
    selfName_ = nameOf(self_);
    thread_ = std::thread(&FleetDirectory::run, this);
}

void FleetDirectory::stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FleetDirectory::run() {
    std::unique_lock lock(wakeMutex_);
    while (!stopping_) {
        // The lock is released during network work so that stop can set the flag without waiting
        // for Redis. A stop that comes in the middle of a beat is still seen, because wait_for
        // tests the flag before it sleeps.
        lock.unlock();
        if (redis_ || connect()) {
            // The error text lives inside the context that lost frees; it survives because the
            // string parameter takes a copy first. errstr is empty when Redis answered but the
            // answer was not the expected one.
            if (!beat()) lost(redis_->errstr[0] ? redis_->errstr : "unexpected reply");
        }
        lock.lock();
        wake_.wait_for(lock, settings_.heartbeat, [&] { return stopping_; });
    }
    lock.unlock();
    leave();
}

bool FleetDirectory::connect() {
    redis_ = redisConnectWithTimeout(settings_.directory.host.c_str(), settings_.directory.port,
                                     asTimeval(settings_.timeout));
    // On failure hiredis returns either null or a context carrying the error, and lost frees the
    // latter.
    if (!redis_ || redis_->err) {
        lost(redis_ ? redis_->errstr : "cannot make a connection");
        return false;
    }
    // The timeout given above covers only connecting; this one bounds each later read and write,
    // so a silent Redis cannot hold the thread, and a stop waiting for it, forever.
    redisSetTimeout(redis_, asTimeval(settings_.timeout));
    return true;
}

void FleetDirectory::lost(const std::string& why) {
    if (redis_) redisFree(redis_);
    redis_ = nullptr;
    reachable_ = false;
    {
        const std::lock_guard lock(othersMutex_);
        // With no directory the copy can only grow stale, so the lookups find no other server
        // until a beat succeeds again.
        others_.clear();
    }
    // Warns once per outage, however many heartbeats fail; the next successful beat rearms it.
    if (saidAlone_) return;
    saidAlone_ = true;
    serverLog().warn("fleet: directory {}:{} unreachable ({}): this server runs its own rooms alone",
                     settings_.directory.host, settings_.directory.port, why);
}

bool FleetDirectory::beat() {
    // The source runs on the heartbeat thread, so whatever it reads must be usable from there.
    FleetRecord record = source_();
    record.address = self_;
    const std::string text = encodeFleetRecord(record);
    const std::string key = kRecordPrefix + selfName_;
    const std::string expiry = std::to_string(settings_.expiry.count());
    // The three commands are queued and go out together when the first reply is read. The record
    // is written before the name is listed, since a reader that finds a listed name without a
    // record removes it from the set. Repeating both at each beat restores a name removed that way
    // and renews the record's expiry.
    redisAppendCommand(redis_, "SET %b %b PX %s", key.data(), key.size(), text.data(), text.size(), expiry.c_str());
    redisAppendCommand(redis_, "SADD %s %b", kServerSet, selfName_.data(), selfName_.size());
    redisAppendCommand(redis_, "SMEMBERS %s", kServerSet);
    Reply set, added, members;
    if (!nextReply(redis_, set) || !nextReply(redis_, added) || !nextReply(redis_, members)) return false;
    // An error reply arrives as a reply of another type, so it fails this test and the connection
    // is given up.
    if (set.reply->type != REDIS_REPLY_STATUS || added.reply->type != REDIS_REPLY_INTEGER ||
        members.reply->type != REDIS_REPLY_ARRAY) {
        return false;
    }
    std::vector<std::string> names;
    const std::size_t listed = std::min<std::size_t>(members.reply->elements, kMaxFleetServers);
    for (std::size_t i = 0; i < listed; ++i) {
        // The 6 bytes beyond the host are the colon and a port of up to five digits, as in
        // ":65535".
        const redisReply* member = members.reply->element[i];
        // A member is a host and port: anything longer names no server of ours.
        if (!isString(member) || member->len > proto::kMaxServerHostBytes + 6) continue;
        std::string name(member->str, member->len);
        if (name != selfName_) names.push_back(std::move(name));
    }
    if (!readOthers(names)) return false;
    // exchange returns the previous state, so joining is logged only on the change from
    // unreachable to reachable.
    if (!reachable_.exchange(true)) {
        saidAlone_ = false;
        serverLog().info("fleet: in the fleet through {}:{} as {}, with {} other servers", settings_.directory.host,
                         settings_.directory.port, selfName_, otherServers());
    }
    return true;
}

bool FleetDirectory::readOthers(const std::vector<std::string>& names) {
    std::vector<FleetRecord> others;
    if (!names.empty()) {
        std::vector<std::string> keys;
        std::vector<const char*> argv{"MGET"};
        std::vector<std::size_t> lengths{4};
        // argv keeps pointers into these strings, so keys must not reallocate while it grows.
        keys.reserve(names.size());
        for (const std::string& name : names) {
            keys.push_back(kRecordPrefix + name);
            argv.push_back(keys.back().c_str());
            lengths.push_back(keys.back().size());
        }
        Reply values;
        values.reply = static_cast<redisReply*>(
            redisCommandArgv(redis_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        // MGET answers in the order of the keys, with nil for an absent one; equal counts are what
        // allow element i to be matched with names[i].
        if (!values.reply || values.reply->type != REDIS_REPLY_ARRAY || values.reply->elements != names.size()) {
            return false;
        }
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const redisReply* value = values.reply->element[i];
            // The reply of the removal is not checked: if the connection broke here, the next beat
            // fails on it.
            if (value->type == REDIS_REPLY_NIL) {
                // Its heartbeats stopped: it is out of the fleet.
                Reply removed;
                removed.reply = static_cast<redisReply*>(
                    redisCommand(redis_, "SREM %s %b", kServerSet, names[i].data(), names[i].size()));
                continue;
            }
            std::variant<FleetRecord, std::string> decoded =
                isString(value) ? decodeFleetRecord({value->str, value->len}) : std::string("not a string");
            auto* record = std::get_if<FleetRecord>(&decoded);
            // A record must name the address it is stored under: one found under "a:7000" that
            // says "a:7001" is refused, and the other records are still taken.
            if (record && nameOf(record->address) == names[i]) {
                others.push_back(std::move(*record));
                continue;
            }
            const std::string reason = record ? "it names another server" : std::get<std::string>(decoded);
            ++recordsRefused_;
            refusals_.warn(serverLog(), record ? "fleet record under another name" : "fleet record malformed", now,
                           "fleet: record of {} refused: {}", names[i], reason);
        }
    }
    // The list is built without the lock, which is held only to swap it in, so lookups see either
    // the old list or the new one whole.
    const std::lock_guard lock(othersMutex_);
    others_ = std::move(others);
    return true;
}

// Withdraws the server at once instead of leaving others to wait for the expiry. Failures are
// ignored, because the record then expires and a reader drops the name.
void FleetDirectory::leave() {
    if (!redis_) return;
    const std::string key = kRecordPrefix + selfName_;
    Reply removed, left;
    removed.reply = static_cast<redisReply*>(redisCommand(redis_, "DEL %b", key.data(), key.size()));
    left.reply = static_cast<redisReply*>(redisCommand(redis_, "SREM %s %b", kServerSet, selfName_.data(), selfName_.size()));
    redisFree(redis_);
    redis_ = nullptr;
    reachable_ = false;
}

std::size_t FleetDirectory::otherServers() const {
    const std::lock_guard lock(othersMutex_);
    return others_.size();
}

std::size_t FleetDirectory::serversWithWaitingRooms() const {
    const std::lock_guard lock(othersMutex_);
    return static_cast<std::size_t>(std::count_if(others_.begin(), others_.end(), [](const FleetRecord& other) {
        return !other.draining && !other.openLobbies.empty();
    }));
}

std::optional<ServerAddress> FleetDirectory::withOpenRoom(const LobbyKey& lobby) const {
    const std::lock_guard lock(othersMutex_);
    const FleetRecord* best = nullptr;
    for (const FleetRecord& other : others_) {
        if (other.draining || std::find(other.openLobbies.begin(), other.openLobbies.end(), lobby) == other.openLobbies.end()) {
            continue;
        }
        // Picks the server with the fewest players; on a tie the earlier one stays, so with 12, 5
        // and 5 players the second is chosen.
        if (!best || other.players < best->players) best = &other;
    }
    if (!best) return std::nullopt;
    // The address is returned as a copy, since best points into a list that the next beat may
    // replace once the lock is released.
    return best->address;
}

std::optional<ServerAddress> FleetDirectory::withPrivateRoom(std::string_view code) const {
    const std::lock_guard lock(othersMutex_);
    for (const FleetRecord& other : others_) {
        if (std::find(other.privateCodes.begin(), other.privateCodes.end(), code) != other.privateCodes.end()) {
            return other.address;
        }
    }
    return std::nullopt;
}

}  // namespace kf::server
