/*
 * Plays one side of a simulated duel over an ENet peer and measures how long messages take to
 * arrive. onMessage() follows the handshake and the pairing, and tick() acts on that state: it
 * asks for a room, makes the units once both players are in, then sends calls and streams as they
 * fall due. Sends follow either fixed rates from the settings or, when traffic was recorded, the
 * rates and sizes of this player's role. Each call and each stream message starts with its send
 * time, which the receiving player subtracts from the arrival time.
 */
#include "bench/net/load/LoadPlayer.h"

#include <algorithm>

#include <enet/enet.h>

#include "link/EnetPacket.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/ProtocolLimits.h"

namespace kf::bench {

using proto::Channel;
using proto::WireValue;

namespace {

// The common zero of all stamps. Sender and receiver must share it, so latencies only make sense
// between players of one process.
const Clock::time_point kEpoch = Clock::now();

// A rate below 1 counts as 1, which avoids dividing by zero. 30 per second gives 33'333
// microseconds.
Clock::duration every(int perSecond) { return std::chrono::microseconds(1'000'000 / std::max(perSecond, 1)); }
// The rate must be above zero. It may be fractional: 2.5 per second gives 400'000 microseconds.
Clock::duration every(double perSecond) { return std::chrono::microseconds(std::int64_t(1e6 / perSecond)); }

}  // namespace

// Keeps the low 32 bits, so the stamp wraps after about 71 minutes. Differences taken in unsigned
// arithmetic stay right across one wrap.
std::uint32_t stampMicros(Clock::time_point t) {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(t - kEpoch).count());
}

// role_ points into the recorded traffic, which must therefore outlive the player. Null means no
// recording, and the fixed rates of the settings apply. The unit state is compacted once here and
// reused for every stream entry but the stamped ones.
LoadPlayer::LoadPlayer(bool creator, ENetPeer* peer, const LoadSettings& settings, std::uint32_t seed)
    : creator_(creator),
      peer_(peer),
      settings_(settings),
      rng_(seed),
      unitState_(proto::compactAll(proto::compactValues(
          std::vector<WireValue>{80.0f, glm::vec3(12.5f, 0.0f, -3.25f), glm::quat(1, 0, 0, 0), true}))),
      role_(settings.traffic ? (creator ? &settings.traffic->master : &settings.traffic->client) : nullptr) {}

void LoadPlayer::send(Channel channel, const proto::Bytes& bytes) { link::sendEnetPacket(peer_, channel, bytes); }

void LoadPlayer::onConnected() {
    send(Channel::Reliable, proto::encode(proto::Hello{proto::kProtocolVersion, "keepfall-netload", "1", "local", "load"}));
}

void LoadPlayer::onMessage(const proto::ServerMessage& message, Clock::time_point now, bool measuring,
                           LoadStats& stats) {
    if (std::holds_alternative<proto::Welcome>(message)) greeted_ = true;
    if (std::holds_alternative<proto::JoinRandomFailed>(message)) {
        // The joiner may ask before any creator's room is open. Clearing the flag lets tick() ask
        // again, 20 ms later at the earliest.
        askedForRoom_ = false;
        retryJoinAt_ = now + std::chrono::milliseconds(20);
    }
    if (const auto* joined = std::get_if<proto::JoinedRoom>(&message)) {
        actor_ = joined->actor;
        // The second player to arrive sees both players here; the first is paired by
        // PlayerEntered.
        paired_ = joined->players.size() == 2;
    }
    if (std::holds_alternative<proto::PlayerEntered>(message)) paired_ = true;
    // The state above must be followed during warm-up too; only the counting below waits for the
    // measurement.
    if (!measuring) return;
    const std::uint32_t arrived = stampMicros(now);
    if (const auto* call = std::get_if<proto::CallDelivered>(&message)) {
        ++stats.callsReceived;
        if (!call->args.empty() && std::holds_alternative<std::int32_t>(call->args[0])) {
            // The stamp travels as a signed integer and is cast back to the same 32 bits. Unsigned
            // subtraction copes with the wrap: sent at 4'294'967'290 and arrived at 10 gives 16
            // microseconds.
            stats.callLatencyMicros.push_back(arrived - static_cast<std::uint32_t>(std::get<std::int32_t>(call->args[0])));
        }
    }
    if (const auto* stream = std::get_if<proto::StreamDelivered>(&message)) {
        ++stats.streamsReceived;
        stats.unitStatesReceived += stream->entries.size();
        const auto& first = stream->entries.front().values;
        // Only the first entry of a message carries a stamp. A message whose first value is no
        // integer still counts as received but adds no latency.
        if (!first.empty() && first[0].value && std::holds_alternative<std::int32_t>(*first[0].value)) {
            stats.streamLatencyMicros.push_back(arrived - static_cast<std::uint32_t>(std::get<std::int32_t>(*first[0].value)));
        }
    }
}

void LoadPlayer::tick(Clock::time_point now, bool measuring, LoadStats& stats) {
    // actor_ stays 0 until JoinedRoom arrives, and askedForRoom_ keeps a second request from going
    // out while the first is unanswered.
    if (greeted_ && !askedForRoom_ && actor_ == 0 && now >= retryJoinAt_) {
        askedForRoom_ = true;
        send(Channel::Reliable, creator_ ? proto::encode(proto::CreateRoom{2}) : proto::encode(proto::JoinRandomRoom{}));
    }
    if (paired_ && !unitsMade_) makeUnits();
    if (!unitsMade_) return;
    if (role_) {
        tickRecorded(now, measuring, stats);
        return;
    }
    if (now >= nextCall_) {
        sendCall(now);
        // Advances from the due time, not from now, so a late tick doesn't lower the average rate:
        // at 10 per second, a call due at 1.00 s but sent at 1.03 s is followed by one due at 1.10
        // s.
        nextCall_ += every(settings_.callsPerSecond);
        stats.callsSent += measuring;
    }
    if (now >= nextStream_) {
        // One round of states may take several messages, and it is the messages that are counted.
        const int messages = sendStream(now);
        nextStream_ += every(settings_.streamsPerSecond);
        if (measuring) stats.streamsSent += static_cast<std::uint64_t>(messages);
    }
}

// A random duration from zero up to, but not including, upTo. A zero length is caught first
// because the remainder by zero is undefined.
Clock::duration LoadPlayer::jitter(Clock::duration upTo) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(upTo).count();
    return std::chrono::microseconds(micros > 0 ? std::int64_t(rng_() % std::uint64_t(micros)) : 0);
}

void LoadPlayer::makeUnits() {
    // Played back, a player holds as many units as its largest stream message
    // names (at least one: the castle its calls go to).
    const int units = role_ ? std::max(1, role_->streamEntries.empty()
                                              ? 1
                                              : *std::max_element(role_->streamEntries.begin(), role_->streamEntries.end()))
                            : settings_.units;
    // Numbers start at 1 and are contiguous, so the live units are always those from firstLive_ up
    // to, but not including, nextUnit_.
    for (int i = 1; i <= units; ++i) {
        const glm::vec3 at(float(i), 0.0f, 0.0f);
        send(Channel::Reliable, proto::encode(proto::Instantiate{unitId(i), "Unit", at, {1, 0, 0, 0}}));
    }
    nextUnit_ = units + 1;
    unitsMade_ = true;
    // Spread the players' sends over their intervals, as real games would be.
    const auto now = Clock::now();
    nextCall_ = now + jitter(every(std::max(settings_.callsPerSecond, 1)));
    nextStream_ = now + jitter(every(std::max(settings_.streamsPerSecond, 1)));
    if (!role_) return;
    for (const auto& [name, rate] : role_->callsPerSecond) nextRecordedCall_[name] = now + jitter(every(rate));
    // Replaces the settings-based start just computed, since a recorded role streams at its own
    // rate.
    if (role_->streamMessagesPerSecond > 0.0) nextStream_ = now + jitter(every(role_->streamMessagesPerSecond));
    if (role_->createsPerSecond > 0.0) nextChurn_ = now + jitter(every(role_->createsPerSecond));
    // A random starting place in the recorded sizes keeps players of the same role from sending
    // the same sizes in step.
    entryIndex_ = role_->streamEntries.empty() ? 0 : rng_() % role_->streamEntries.size();
}

void LoadPlayer::tickRecorded(Clock::time_point now, bool measuring, LoadStats& stats) {
    for (auto& [name, next] : nextRecordedCall_) {
        if (now < next) continue;
        // at() throws for a missing name, so each name in callsPerSecond needs an entry in
        // callBytes.
        sendRecordedCall(now, name, role_->callBytes.at(name));
        next += every(role_->callsPerSecond.at(name));
        stats.callsSent += measuring;
    }
    if (role_->streamMessagesPerSecond > 0.0 && !role_->streamEntries.empty() && now >= nextStream_) {
        // Cycles through the recorded sizes: 40, 10, 25 started at index 2 goes 25, 40, 10, 25. No
        // size exceeds the units held, because makeUnits() made as many as the largest.
        const int messages = sendStreamOf(now, role_->streamEntries[entryIndex_++ % role_->streamEntries.size()]);
        nextStream_ += every(role_->streamMessagesPerSecond);
        if (measuring) stats.streamsSent += static_cast<std::uint64_t>(messages);
    }
    if (role_->createsPerSecond > 0.0 && now >= nextChurn_) {
        replaceOldestUnit();
        nextChurn_ += every(role_->createsPerSecond);
    }
}

// A call of the recorded name, as long as the recorded ones on average, the send time in front.
void LoadPlayer::sendRecordedCall(Clock::time_point now, const std::string& name, double bytes) {
    // Encodes the whole call with the given number of filler characters, so the length can be
    // measured before the real one is sent.
    const auto encoded = [&](std::size_t padding) {
        const auto args = proto::pack(std::vector<WireValue>{static_cast<std::int32_t>(stampMicros(now)),
                                                             std::string(padding, 'x')});
        return proto::encode(proto::CallRequest{unitId(firstLive_), proto::CallTarget::Others, name, args.view()});
    };
    // The size without filler, name and stamp included. With a bare size of 70 bytes and a
    // recorded mean of 120, 50 characters are added; a mean below the bare size sends the bare
    // call.
    const std::size_t bare = encoded(0).size();
    send(Channel::Reliable, encoded(bytes > double(bare) ? std::size_t(bytes) - bare : 0));
}

// A unit dies and another is made, as the duel's deaths and deployments go.
void LoadPlayer::replaceOldestUnit() {
    // Moves the live range up by one and keeps its length: 1 to 100 becomes 2 to 101.
    // sendStreamOf() relies on the range having no holes.
    send(Channel::Reliable, proto::encode(proto::Remove{unitId(firstLive_++)}));
    send(Channel::Reliable, proto::encode(proto::Instantiate{unitId(nextUnit_), "Unit", glm::vec3(float(nextUnit_), 0, 0), {1, 0, 0, 0}}));
    ++nextUnit_;
}

// A move order as the duel's client sends it, with the send time in front.
void LoadPlayer::sendCall(Clock::time_point now) {
    // The first unit stays valid because units are replaced only in recorded play, which doesn't
    // come through here.
    const std::int32_t firstUnit = actor_ * proto::kIdsPerActor + 1;
    const auto args = proto::pack(std::vector<WireValue>{static_cast<std::int32_t>(stampMicros(now)), glm::vec3(4, 0, 9),
                                                         std::vector<std::int32_t>{firstUnit, firstUnit + 1, firstUnit + 2}});
    send(Channel::Reliable, proto::encode(proto::CallRequest{firstUnit, proto::CallTarget::Others, "MoveSelectedRPC", args.view()}));
}

// Every unit's state.
int LoadPlayer::sendStream(Clock::time_point now) { return sendStreamOf(now, settings_.units); }

// The first `entries` live units' states, cut as the game's client cuts a tick:
// no message past one datagram. Each message's first entry also carries the send
// time. Returns the messages sent.
int LoadPlayer::sendStreamOf(Clock::time_point now, int entries) {
    // The usual unit state with the send time in front. It is built once per round, so all
    // messages cut from the round share one stamp.
    const auto stamped = proto::compactAll(proto::compactValues(std::vector<WireValue>{
        static_cast<std::int32_t>(stampMicros(now)), 80.0f, glm::vec3(12.5f, 0.0f, -3.25f), glm::quat(1, 0, 0, 0), true}));
    // Builds a message for count units, at least one, starting at offset first among the live
    // units.
    const auto message = [&](int first, int count) {
        proto::StreamUpdate update;
        update.tick = streamTick_;
        update.entries.reserve(static_cast<std::size_t>(count));
        update.entries.push_back({unitId(firstLive_ + first), stamped.view()});
        for (int i = 1; i < count; ++i) update.entries.push_back({unitId(firstLive_ + first + i), unitState_.view()});
        return proto::encode(update);
    };
    // Raised before the first message is built, so every message of this round carries the same
    // new tick.
    ++streamTick_;
    int messages = 0;
    for (int first = 0; first < entries; ++messages) {
        int count = entries - first;
        proto::Bytes bytes = message(first, count);
        // Cuts by a quarter until the message fits: 100, 75, 56, 42, 31. If 31 fits, the next
        // message starts with the remaining 69. The count never reaches zero, as 2 becomes 1, and
        // a single entry is sent whatever its size.
        while (count > 1 && bytes.size() > proto::kStreamMessageBytes) {
            count = count * 3 / 4;
            bytes = message(first, count);
        }
        send(Channel::Stream, bytes);
        first += count;
    }
    return messages;
}

}  // namespace kf::bench
