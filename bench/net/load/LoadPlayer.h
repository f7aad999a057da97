#pragma once
#include <chrono>
#include <cstdint>
#include <random>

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
};

// One simulated duel player over a raw ENet peer: greets, gets seated (the
// creator makes a room, the other joins at random), creates its units, then
// sends duel-rate calls and unit streams, each stamped with its send time so the
// receiving player can measure the relay.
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
    void sendStream(Clock::time_point now);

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
};

// Microseconds on a clock shared by every load thread, cut to 32 bits: a
// difference of two of them is right for runs of up to an hour.
std::uint32_t stampMicros(Clock::time_point t);

}  // namespace kf::bench
