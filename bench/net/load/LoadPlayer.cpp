#include "bench/net/load/LoadPlayer.h"

#include <algorithm>

#include <enet/enet.h>

#include "server/core/host/EnetPacket.h"
#include "protocol/ClientMessageCodec.h"

namespace kf::bench {

using proto::Channel;
using proto::WireValue;

namespace {

const Clock::time_point kEpoch = Clock::now();

Clock::duration every(int perSecond) { return std::chrono::microseconds(1'000'000 / std::max(perSecond, 1)); }

}  // namespace

std::uint32_t stampMicros(Clock::time_point t) {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(t - kEpoch).count());
}

LoadPlayer::LoadPlayer(bool creator, ENetPeer* peer, const LoadSettings& settings, std::uint32_t seed)
    : creator_(creator),
      peer_(peer),
      settings_(settings),
      rng_(seed),
      unitState_(proto::compactAll(proto::compactValues(
          std::vector<WireValue>{80.0f, glm::vec3(12.5f, 0.0f, -3.25f), glm::quat(1, 0, 0, 0), true}))) {}

void LoadPlayer::send(Channel channel, const proto::Bytes& bytes) { server::sendEnetPacket(peer_, channel, bytes); }

void LoadPlayer::onConnected() {
    send(Channel::Reliable, proto::encode(proto::Hello{proto::kProtocolVersion, "keepfall-netload", "1", "local", "load"}));
}

void LoadPlayer::onMessage(const proto::ServerMessage& message, Clock::time_point now, bool measuring,
                           LoadStats& stats) {
    if (std::holds_alternative<proto::Welcome>(message)) greeted_ = true;
    if (std::holds_alternative<proto::JoinRandomFailed>(message)) {
        askedForRoom_ = false;
        retryJoinAt_ = now + std::chrono::milliseconds(20);
    }
    if (const auto* joined = std::get_if<proto::JoinedRoom>(&message)) {
        actor_ = joined->actor;
        paired_ = joined->players.size() == 2;
    }
    if (std::holds_alternative<proto::PlayerEntered>(message)) paired_ = true;
    if (!measuring) return;
    const std::uint32_t arrived = stampMicros(now);
    if (const auto* call = std::get_if<proto::CallDelivered>(&message)) {
        ++stats.callsReceived;
        if (!call->args.empty() && std::holds_alternative<std::int32_t>(call->args[0])) {
            stats.callLatencyMicros.push_back(arrived - static_cast<std::uint32_t>(std::get<std::int32_t>(call->args[0])));
        }
    }
    if (const auto* stream = std::get_if<proto::StreamDelivered>(&message)) {
        ++stats.streamsReceived;
        stats.unitStatesReceived += stream->entries.size();
        const auto& first = stream->entries.front().values;
        if (!first.empty() && first[0].value && std::holds_alternative<std::int32_t>(*first[0].value)) {
            stats.streamLatencyMicros.push_back(arrived - static_cast<std::uint32_t>(std::get<std::int32_t>(*first[0].value)));
        }
    }
}

void LoadPlayer::tick(Clock::time_point now, bool measuring, LoadStats& stats) {
    if (greeted_ && !askedForRoom_ && actor_ == 0 && now >= retryJoinAt_) {
        askedForRoom_ = true;
        send(Channel::Reliable, creator_ ? proto::encode(proto::CreateRoom{2}) : proto::encode(proto::JoinRandomRoom{}));
    }
    if (paired_ && !unitsMade_) makeUnits();
    if (!unitsMade_) return;
    if (now >= nextCall_) {
        sendCall(now);
        nextCall_ += every(settings_.callsPerSecond);
        stats.callsSent += measuring;
    }
    if (now >= nextStream_) {
        sendStream(now);
        nextStream_ += every(settings_.streamsPerSecond);
        stats.streamsSent += measuring;
    }
}

void LoadPlayer::makeUnits() {
    for (int i = 1; i <= settings_.units; ++i) {
        const glm::vec3 at(float(i), 0.0f, 0.0f);
        send(Channel::Reliable, proto::encode(proto::Instantiate{actor_ * proto::kIdsPerActor + i, "Unit", at, {1, 0, 0, 0}}));
    }
    unitsMade_ = true;
    // Spread the players' sends over their intervals, as real games would be.
    const auto now = Clock::now();
    nextCall_ = now + std::chrono::microseconds(rng_() % 33'333);
    nextStream_ = now + std::chrono::microseconds(rng_() % 333'333);
}

// A move order as the duel's client sends it, with the send time in front.
void LoadPlayer::sendCall(Clock::time_point now) {
    const std::int32_t firstUnit = actor_ * proto::kIdsPerActor + 1;
    const auto args = proto::pack(std::vector<WireValue>{static_cast<std::int32_t>(stampMicros(now)), glm::vec3(4, 0, 9),
                                                         std::vector<std::int32_t>{firstUnit, firstUnit + 1, firstUnit + 2}});
    send(Channel::Reliable, proto::encode(proto::CallRequest{firstUnit, proto::CallTarget::Others, "MoveSelectedRPC", args.view()}));
}

// Every unit's state; the first entry also carries the send time.
void LoadPlayer::sendStream(Clock::time_point now) {
    const auto stamped = proto::compactAll(proto::compactValues(std::vector<WireValue>{
        static_cast<std::int32_t>(stampMicros(now)), 80.0f, glm::vec3(12.5f, 0.0f, -3.25f), glm::quat(1, 0, 0, 0), true}));
    proto::StreamUpdate update;
    update.tick = ++streamTick_;
    update.entries.reserve(static_cast<std::size_t>(settings_.units));
    const std::int32_t firstUnit = actor_ * proto::kIdsPerActor + 1;
    update.entries.push_back({firstUnit, stamped.view()});
    for (int i = 1; i < settings_.units; ++i) update.entries.push_back({firstUnit + i, unitState_.view()});
    send(Channel::Stream, proto::encode(update));
}

}  // namespace kf::bench
