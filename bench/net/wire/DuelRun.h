/*
 * DuelRun plays the duel a frame at a time and gathers its figures. connect() must return true
 * first, as it seats both players and makes the castles; after that each frame() advances the
 * script, spawns or replaces units, sends the calls and polls both clients. The master's bridge
 * takes its stream values from streamOf(). What a player sends passes its CountingTransport, whose
 * watcher feeds FormCounts and the caller's watcher in measured frames, while the values written
 * in a tick gather in written_ for Alternatives.
 */
#pragma once
// A scripted duel between two room clients, the master owning every unit as in
// the duel (DuelStreamScript): units spawn one a frame until all stand, then
// fight, die and are replaced, with spawn and death effects made and removed and
// a call about every 0.6 s each way. keepfall-wirebench measures its streams;
// keepfall-duelrecord records its traffic for keepfall-netload.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/net/wire/CountingTransport.h"
#include "bench/net/wire/DuelStreamScript.h"
#include "bench/net/wire/WireBridge.h"
#include "platform/net/NetworkClient.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/PackedValues.h"
#include "protocol/StreamMessageWriter.h"

namespace kf::bench {

using net::NetworkClient;
using net::NetworkId;
using proto::Channel;
using proto::WireValue;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kWarmUpSeconds = 4.0;
constexpr double kEffectSeconds = 2.0;
constexpr double kMasterCallEvery = 0.6;  // seconds: SetLocalState and kill notices
constexpr double kClientCallEvery = 0.7;  // move orders

// ENet's headers (enet/protocol.h): a datagram of unreliable commands only has a
// 2-byte header (peer id; no sent time), an unreliable command 8 bytes, a fragment 24.
constexpr std::size_t kDatagramHeader = 2;
constexpr std::size_t kUnreliableCommand = 8;
constexpr std::size_t kFragmentCommand = 24;

// Estimates a message's size with ENet's headers, as if each command had a datagram of its own. Up
// to the limit it adds 10 bytes; above it the count of fragments is rounded up and each adds 26,
// so one byte more than two full fragments makes three and adds 78.
inline std::size_t enetStreamBytes(std::size_t message) {
    if (message <= proto::kUnfragmentedPacketBytes) return message + kDatagramHeader + kUnreliableCommand;
    const std::size_t fragments = (message + proto::kUnfragmentedPacketBytes - 1) / proto::kUnfragmentedPacketBytes;
    return message + fragments * (kDatagramHeader + kFragmentCommand);
}

inline std::size_t datagramsOf(std::size_t message) {
    return message <= proto::kUnfragmentedPacketBytes
               ? 1
               : (message + proto::kUnfragmentedPacketBytes - 1) / proto::kUnfragmentedPacketBytes;
}

// The encodings of one tick's entries that the client does not send, for comparison.
struct Alternatives {
    double taggedBytes = 0;     // before: every value with a type tag, id i32, one message
    double taggedEnet = 0;      // the same with ENet's fragment headers, sent and relayed
    double taggedDatagrams = 0;
    double compactBytes = 0;    // the compact encoding with no repeats, one message
    // The fields above are sums over the ticks added, so divide by this for an average tick.
    double ticks = 0;

    void add(const std::vector<std::pair<NetworkId, std::vector<WireValue>>>& tick) {
        std::size_t tagged = 3;
        std::vector<proto::CompactBuffer> buffers;
        for (const auto& [id, values] : tick) {
            // Two entries of 20 packed bytes each bring the message to 3 + 2 * 25 = 53 bytes.
            tagged += 4 + 1 + proto::pack(values).bytes.size();
            buffers.push_back(proto::compactAll(proto::compactValues(values)));
        }
        proto::StreamUpdate update;
        // The entries hold views into buffers, so they are made in a second loop once buffers has
        // stopped growing; a later push_back could move the buffers and leave the views dangling.
        for (std::size_t i = 0; i < tick.size(); ++i) update.entries.push_back({tick[i].first, buffers[i].view()});
        std::ranges::sort(update.entries, proto::fewerRunsFirst);
        taggedBytes += static_cast<double>(tagged);
        // Counts the message twice, as sent by the master and as relayed with its stamp. The sizes
        // are worked out separately because the stamp can push a message over the fragment limit.
        taggedEnet += static_cast<double>(enetStreamBytes(tagged) + enetStreamBytes(tagged + proto::kRelayStampBytes));
        taggedDatagrams += static_cast<double>(datagramsOf(tagged));
        compactBytes += static_cast<double>(proto::encode(update).size());
        ++ticks;
    }
};

// How the master's stream values travelled.
struct FormCounts {
    // Counts every value; the three below count those in one form each, so a value in some other
    // form shows up in this total alone.
    std::uint64_t values = 0;
    std::uint64_t repeats = 0;
    std::uint64_t predicted = 0;
    std::uint64_t raw = 0;
    std::uint64_t entries = 0;

    void add(std::span<const std::uint8_t> message) {
        const auto decoded = proto::decodeClientMessage(message, Channel::Stream);
        if (!decoded) return;
        // Expects a stream update, which is why the caller passes on stream channel messages
        // alone; std::get throws on another message type.
        for (const auto& entry : std::get<proto::StreamUpdate>(*decoded.message).entries) {
            ++entries;
            for (std::size_t i = 0; i < entry.values.layout.count; ++i) {
                ++values;
                repeats += entry.values.layout.forms[i] == proto::StreamForm::Repeat;
                predicted += entry.values.layout.forms[i] == proto::StreamForm::Predicted;
                raw += entry.values.layout.forms[i] == proto::StreamForm::Raw;
            }
        }
    }
};

// The client keeps a pointer to bridge, so a Player must stay where it was built. Declared before
// client, bridge is destroyed after it. The client owns the transport that counting points to.
struct Player {
    WireBridge bridge;
    std::unique_ptr<NetworkClient> client;
    CountingTransport* counting = nullptr;

    Player(WrittenStreams& written, std::unique_ptr<net::Transport> transport) : bridge(written) {
        auto wrapped = std::make_unique<CountingTransport>(std::move(transport));
        counting = wrapped.get();
        client = std::make_unique<NetworkClient>(std::move(wrapped));
        client->setSceneBridge(&bridge);
    }
};

// The message counts run from the start of the connection and are not reset, so a measured window
// is the difference of two snapshots.
struct Snapshot {
    CountingTransport::Counts master, client;
    net::TransportTraffic masterSocket, clientSocket;
};

// One scripted duel between two players on a transport of the caller's choosing.
class DuelRun {
public:
    // The callbacks hold this, so a DuelRun must not be moved. They check measuring_ at each send,
    // so connecting and warming up leave forms_ and the caller's watcher untouched.
    DuelRun(int units, std::uint32_t seed, std::function<std::unique_ptr<net::Transport>()> makeTransport)
        : script_(units, seed), master_(written_, makeTransport()), client_(written_, makeTransport()) {
        master_.bridge.setSource([this](NetworkId id) { return streamOf(id); });
        master_.counting->watchSent([this](Channel channel, std::span<const std::uint8_t> bytes) {
            if (measuring_ && channel == Channel::Stream) forms_.add(bytes);
            if (measuring_ && watcher_) watcher_(true, channel, bytes);
        });
        client_.counting->watchSent([this](Channel channel, std::span<const std::uint8_t> bytes) {
            if (measuring_ && watcher_) watcher_(false, channel, bytes);
        });
    }

    // What either player sends in measured frames (true: the master).
    using Watcher = std::function<void(bool master, Channel, std::span<const std::uint8_t>)>;
    void watchSent(Watcher watcher) { watcher_ = std::move(watcher); }

    bool connect(const net::ConnectionSettings& settings, const std::function<void()>& betweenFrames) {
        master_.client->connect(settings, "1");
        client_.client->connect(settings, "1");
        // Gives up after 1800 polls, 30 s of frame time. Nothing here sleeps, so real time passes
        // as betweenFrames lets it.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (master_.client->state() == net::ConnectionState::ConnectedToMaster) master_.client->createRoom(2);
            // The client waits until the master is in its room, so that a random join has a room
            // to find.
            if (master_.client->inRoom() && client_.client->state() == net::ConnectionState::ConnectedToMaster) {
                client_.client->joinRandomRoom();
            }
            // Waits for both sides' view, the master seeing two players and the client being in
            // the room, before anything is made.
            if (master_.client->players().size() == 2 && client_.client->inRoom()) return populate();
            poll();
            betweenFrames();
        }
        return false;
    }

    bool allSpawned() const { return unitIds_.size() == script_.units().size(); }

    void frame(bool measuring) {
        measuring_ = measuring;
        time_ += kFrame;
        if (allSpawned()) {
            // The script stands still until every unit has spawned, then names the units that died
            // in this step, each of which is replaced at once.
            for (const std::size_t unit : script_.step(static_cast<float>(kFrame))) replace(unit);
        } else {
            spawnNextUnit();
        }
        // Tested again after the spawn, so the frame that places the last unit already counts as
        // battle, although the script first steps in the next one.
        if (allSpawned()) battleTime_ += kFrame;
        removeOldEffects();
        sendCalls();
        poll();
        if (measuring_ && !written_.thisTick.empty()) alternatives_.add(written_.thisTick);
        // Cleared in unmeasured frames too, or the first measured tick would include values
        // written before it.
        written_.thisTick.clear();
        if (measuring_) ++measuredFrames_;
    }

    Snapshot snapshot() const {
        return {master_.counting->counts(), client_.counting->counts(), master_.client->traffic(),
                client_.client->traffic()};
    }
    // Scripted time and not the clock's: 600 measured frames are 10 s however long they took to
    // run.
    double measuredSeconds() const { return measuredFrames_ * kFrame; }
    const Alternatives& alternatives() const { return alternatives_; }
    const FormCounts& forms() const { return forms_; }
    const ReadFigures& reads() const { return client_.bridge.figures(); }
    // Averages over the whole battle, measured or not, so it has a meaning once every unit has
    // spawned and battleTime_ has left zero.
    double replacementsPerSecond() const { return replacements_ / battleTime_; }

private:
    bool populate() {
        for (NetworkClient* c : {master_.client.get(), client_.client.get()}) {
            c->setSendRate(30);
            c->setStreamRate(3);
        }
        castle_ = master_.client->instantiate("Castle", {50, 0, 0}, {1, 0, 0, 0});
        client_.client->instantiate("Castle", {-50, 0, 0}, {1, 0, 0, 0});
        // Without a castle of the master's the calls would have no object to go to, so connect()
        // then reports failure.
        return castle_ != net::kNoNetworkId;
    }

    // One a frame, as the room server's message rate allows; the battle starts once all are there.
    void spawnNextUnit() { unitIds_.push_back(spawn(unitIds_.size())); }

    // Takes the unit's index in the script and records it under the new network id, which is how
    // streamOf() finds the values for that object.
    NetworkId spawn(std::size_t unit) {
        const auto& u = script_.units()[unit];
        const NetworkId id = master_.client->instantiate("Unit", u.position, {1, 0, 0, 0});
        unitOf_[id] = unit;
        effects_.push_back({master_.client->instantiate("SpawnEffect", u.position, {1, 0, 0, 0}), time_});
        master_.client->rpc(id, "SetLocalState", proto::CallTarget::Others, {u.side < 0});
        return id;
    }

    void replace(std::size_t unit) {
        const NetworkId old = unitIds_[unit];
        effects_.push_back({master_.client->instantiate("DeathEffect", script_.units()[unit].position, {1, 0, 0, 0}), time_});
        master_.client->destroy(old);
        unitOf_.erase(old);
        // The unit keeps its index in the script and gets a new network id. The old id has left
        // unitOf_, so streamOf() has no values for it any more.
        unitIds_[unit] = spawn(unit);
        ++replacements_;
    }

    void removeOldEffects() {
        // Effects are appended in order of time and share one lifetime, so the oldest is in front
        // and the loop can stop at the first young one. An effect made at 10 s goes in the first
        // frame past 12 s.
        while (!effects_.empty() && time_ - effects_.front().second > kEffectSeconds) {
            master_.client->destroy(effects_.front().first);
            effects_.pop_front();
        }
    }

    void sendCalls() {
        if (time_ - lastMasterCall_ >= kMasterCallEvery) {
            // Counts the next interval from this frame, so calls are not sent in a burst to catch
            // up; 0.6 s is about 36 frames.
            lastMasterCall_ = time_;
            master_.client->rpc(castle_, "ClientKillNotification", proto::CallTarget::Others, {std::string("Knight")});
        }
        // The order selects the first four units, so it has to wait until four ids exist; reading
        // past the end of unitIds_ would be undefined.
        if (time_ - lastClientCall_ >= kClientCallEvery && unitIds_.size() >= 4) {
            lastClientCall_ = time_;
            const std::vector<std::int32_t> selected(unitIds_.begin(), unitIds_.begin() + 4);
            client_.client->rpc(castle_, "MoveSelectedRPC", proto::CallTarget::MasterClient,
                                {glm::vec3(4.5f, 0.0f, -7.25f), selected});
        }
    }

    std::optional<std::vector<WireValue>> streamOf(NetworkId id) const {
        if (id == castle_) return script_.castleStream();
        const auto it = unitOf_.find(id);
        // Objects with no stream in the script, such as the effects, get no values.
        if (it == unitOf_.end()) return std::nullopt;
        return script_.unitStream(it->second);
    }

    void poll() {
        // Both clients advance by the fixed frame time and not by the clock, in step with time_.
        master_.client->poll(kFrame);
        client_.client->poll(kFrame);
    }

    // Members are built in this order: written_ has to exist before the two players, whose bridges
    // are constructed with it.
    DuelStreamScript script_;
    WrittenStreams written_;
    Player master_;
    Player client_;
    NetworkId castle_ = net::kNoNetworkId;
    // Indexed by the unit's place in the script, with unitOf_ as the way back; spawning and
    // replacing must keep the two in step.
    std::vector<NetworkId> unitIds_;
    std::map<NetworkId, std::size_t> unitOf_;
    std::deque<std::pair<NetworkId, double>> effects_;
    double time_ = 0.0;
    double battleTime_ = 0.0;
    double lastMasterCall_ = 0.0;
    double lastClientCall_ = 0.0;
    double replacements_ = 0;
    bool measuring_ = false;
    std::uint64_t measuredFrames_ = 0;
    Alternatives alternatives_;
    FormCounts forms_;
    Watcher watcher_;
};

}  // namespace kf::bench
