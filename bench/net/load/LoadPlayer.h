#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "bench/net/load/DuelTraffic.h"
#include "bench/net/load/LoadStats.h"
#include "protocol/Channel.h"
#include "protocol/CompactValues.h"
#include "protocol/ServerMessages.h"

struct _ENetPeer;

namespace kf::bench {

using Clock = std::chrono::steady_clock;

struct LoadSettings {
    int units = 100;           // each player's units, all in every stream packet
    int callsPerSecond = 30;   // per player
    int streamsPerSecond = 3;  // per player
    // Recorded duels to play back instead: the room's creator sends what a
    // master sent, the other what a client sent.
    const DuelTraffic* traffic = nullptr;
    // Load threads that poll without sleeping: on loopback the kernel wakes a
    // sleeping receiver inside the server's send, a cost remote players never put
    // on the server.
    bool spin = false;
};

// One simulated duel player over a raw ENet peer: greets, gets seated (the
// creator makes a room, the other joins at random), creates its units, then
// sends duel-rate calls and unit streams, each stamped with its send time so the
// receiving player can measure the relay. With recorded traffic it sends each
// recorded call at its rate and size, stream messages with the recorded entry
// counts in turn, and makes and removes units at the recorded rates.
class LoadPlayer {
public:
    LoadPlayer(bool creator, _ENetPeer* peer, const LoadSettings& settings, std::uint32_t seed);

    void onConnected();
    void onMessage(const proto::ServerMessage& message, Clock::time_point now, bool measuring, LoadStats& stats);
    void tick(Clock::time_point now, bool measuring, LoadStats& stats);
    bool ready() const { return unitsMade_; }
    bool creator() const { return creator_; }

private:
    void send(proto::Channel channel, const proto::Bytes& bytes);
    void makeUnits();
    void sendCall(Clock::time_point now);
    int sendStream(Clock::time_point now);
    void tickRecorded(Clock::time_point now, bool measuring, LoadStats& stats);
    void sendRecordedCall(Clock::time_point now, const std::string& name, double bytes);
    int sendStreamOf(Clock::time_point now, int entries);
    void replaceOldestUnit();
    std::int32_t unitId(int index) const { return actor_ * proto::kIdsPerActor + index; }
    Clock::duration jitter(Clock::duration upTo);

    bool creator_;
    _ENetPeer* peer_;
    LoadSettings settings_;
    std::mt19937 rng_;
    bool greeted_ = false;
    bool askedForRoom_ = false;
    std::int32_t actor_ = 0;
    bool paired_ = false;
    bool unitsMade_ = false;
    Clock::time_point retryJoinAt_{};
    Clock::time_point nextCall_{};
    Clock::time_point nextStream_{};
    proto::CompactBuffer unitState_;
    std::uint16_t streamTick_ = 0;
    // Recorded traffic: this player's side, the next send of each call, where
    // the entry counts are, and the units alive (ids firstLive_ .. nextUnit_ - 1).
    const RoleTraffic* role_ = nullptr;
    std::map<std::string, Clock::time_point> nextRecordedCall_;
    std::size_t entryIndex_ = 0;
    Clock::time_point nextChurn_{};
    int firstLive_ = 1;
    int nextUnit_ = 1;
};

// Microseconds on a clock shared by every load thread, cut to 32 bits: a
// difference of two of them is right for runs of up to an hour.
std::uint32_t stampMicros(Clock::time_point t);

}  // namespace kf::bench
