// Seeded mutation tests of the server's input handling: many malformed and random
// packets, each refused cleanly or read exactly. Run under ASan/UBSan in CI.
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "server/core/room/RoomCore.h"
#include "tests/server/support/ServerChecks.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::server {
namespace {

using proto::Bytes;
using proto::Channel;
using proto::WireValue;
using test::checkClientDecoding;

// The channel travels with the bytes because decoding takes both: a mutation may spoil either one.
struct Packet {
    Bytes bytes;
    Channel channel;
};

// The Hello must stay first: the room test sends seeds[0] as every hostile's greeting. The views
// into args, unit and everyForm need to live only until encode returns, since each Packet owns its
// bytes.
std::vector<Packet> validClientMessages() {
    using namespace proto;
    const PackedBuffer args = pack(std::vector<WireValue>{1.5f, std::int32_t{3}, true, std::string("x"), glm::vec3(1, 2, 3),
                                    glm::quat(1, 0, 0, 0), std::vector<std::int32_t>{1, 2}});
    const CompactBuffer unit = proto::test::compacted({100.0f, glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0), false});
    // Every form of every type, one of them a repeat.
    std::vector<CompactValue> forms = compactValues(std::vector<WireValue>{
        87.5f, 3.0f, glm::vec3(1e30f, 0, 0), glm::vec3(-4.25f, 0.5f, 60), glm::angleAxis(0.3f, glm::vec3(0.6f, 0.8f, 0)),
        glm::angleAxis(2.0f, glm::vec3(0, 1, 0)), glm::quat(2, 0, 0, 0), std::string("x"), std::vector<std::int32_t>{-1, 5},
        std::int32_t{-7}, true});
    // The repeat replaces 87.5f and keeps its type, Float, so the list still has eleven values.
    forms[0] = repeatOf(WireType::Float);
    const CompactBuffer everyForm = compactAll(forms);
    return {
        {encode(Hello{kProtocolVersion, "app", "1", "eu", "Ann"}), Channel::Reliable},
        {encode(JoinRandomRoom{}), Channel::Reliable},
        {encode(CreateRoom{2}), Channel::Reliable},
        {encode(CreateRoom{2, true}), Channel::Reliable},
        {encode(CreateRoom{2, false, CreationPolicy::only({{"Castle", 1}, {"Unit", 9}})}), Channel::Reliable},
        {encode(LeaveRoom{}), Channel::Reliable},
        {encode(SetNickname{"Bob"}), Channel::Reliable},
        {encode(LoadScene{"Battle"}), Channel::Reliable},
        {encode(Instantiate{1'000'001, "Unit", {1, 2, 3}, {1, 0, 0, 0}}), Channel::Reliable},
        {encode(Remove{1'000'001}), Channel::Reliable},
        {encode(CallRequest{1'000'001, CallTarget::MasterClient, "ClientSpawn", args.view()}), Channel::Reliable},
        {encode(StreamUpdate{3, {{1'000'001, unit.view()}, {1'000'002, unit.view()}}}), Channel::Stream},
        {encode(StreamUpdate{9, {{5, unit.view()}, {1'000'001, everyForm.view()}, {1'000'003, everyForm.view()}, {3, unit.view()}}}),
         Channel::Stream},
    };
}

class Mutator {
public:
    // A fixed seed makes a failing case number repeatable, though only with the same standard
    // library, as distributions may differ between implementations.
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // Returns 0 to n - 1. For n == 0 the bound n - 1 would wrap to the largest size_t, so it
    // returns 0 instead; callers must still check for an empty buffer before indexing with it.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    // Drawn as a size_t because uniform_int_distribution is not defined for 8-bit types; 0 to 255
    // survives the cast unchanged.
    std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }

    // Copies one seed and stacks one to three steps on it. Steps can change nothing or undo each
    // other, so the result may still be a valid message. The seeds must not be empty.
    Packet mutate(const std::vector<Packet>& seeds) {
        Packet p = seeds[below(seeds.size())];
        const int rounds = 1 + static_cast<int>(below(3));
        for (int r = 0; r < rounds; ++r) step(p, seeds);
        return p;
    }

private:
    void step(Packet& p, const std::vector<Packet>& seeds) {
        static constexpr std::uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
        Bytes& b = p.bytes;
        switch (below(8)) {
        // Flips a single bit: the shift is 0 to 7, so the mask stays within one byte.
        case 0: if (!b.empty()) b[below(b.size())] ^= static_cast<std::uint8_t>(1u << below(8)); break;
        case 1: if (!b.empty()) b[below(b.size())] = kEdges[below(std::size(kEdges))]; break;
        // Cuts to any length from 0 to the current one, so later rounds can meet an empty buffer.
        case 2: b.resize(below(b.size() + 1)); break;
        // Adds 1 to 16 bytes, each at its own place, the end included. The position is worked out
        // afresh each time because an insert changes the size and may invalidate iterators.
        case 3: for (std::size_t n = below(16) + 1; n > 0; --n) b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size() + 1)), byte()); break;
        case 4: b.resize(below(64)); for (auto& x : b) x = byte(); break;
        // Joins a prefix of this packet to a tail of a seed. The tail comes from the seeds, not
        // from b, so resizing b cannot disturb it; the channel stays as it was.
        case 5: {
            const Bytes& other = seeds[below(seeds.size())].bytes;
            b.resize(below(b.size() + 1));
            b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(below(other.size())), other.end());
            break;
        }
        case 6: p.channel = static_cast<Channel>(below(3)); break;
        // Leaves the first byte alone: with 5 bytes the index is 1 to 4, and a shorter packet than
        // 2 bytes has nothing to change.
        default: if (b.size() > 1) b[1 + below(b.size() - 1)] = byte(); break;
        }
    }

    // Every draw advances this one state, so an added or removed draw changes all later cases.
    std::mt19937 rng_;
};

TEST(DecoderMutation, EveryMutatedPacketIsRefusedWithAReasonOrReadExactly) {
    const auto seeds = validClientMessages();
    Mutator mutator(0x6B656570);
    int accepted = 0;
    std::set<std::string> reasons;
    for (int i = 0; i < 100'000; ++i) {
        const Packet p = mutator.mutate(seeds);
        // The check returns an empty text when all is well, otherwise what went wrong.
        ASSERT_EQ(checkClientDecoding(p.bytes, p.channel), "") << "case " << i;
        const auto decoded = proto::decodeClientMessage(p.bytes, p.channel);
        if (decoded) ++accepted;
        else reasons.insert(decoded.error);
    }
    // The mutations reach both outcomes and many different checks.
    EXPECT_GT(accepted, 1000);
    // The set keeps each reason once, so this counts different refusals, not how many there were.
    EXPECT_GE(reasons.size(), 10u);
}

TEST(DecoderMutation, TheClientDecoderRefusesMutatedServerMessagesWithAReason) {
    using namespace proto;
    const PackedBuffer args = pack(std::vector<WireValue>{1.5f, std::string("x"), std::vector<std::int32_t>{1}});
    const CompactBuffer streamed = proto::test::compacted({1.5f, std::string("x"), std::vector<std::int32_t>{1}});
    // The entry only views streamed, which must outlive the encoding below.
    const StreamEntry entry{2'000'001, streamed.view()};
    const std::vector<Packet> seeds = {
        {encode(JoinedRoom{"room-1", 2, 1, 2, "Lobby", {{1, "Ann"}, {2, "Bob"}}}), Channel::Reliable},
        {encode(ObjectCreated{2'000'001, 2, "Castle", {1, 2, 3}, {1, 0, 0, 0}}), Channel::Reliable},
        {encode(PlayerLeft{1, 2}), Channel::Reliable},
        {encodeCallDelivered(1, CallRequest{5, CallTarget::All, "StartGame", args.view()}), Channel::Reliable},
        {encodeStreamDelivered(2, {9, {}, 0, 0}, std::span(&entry, 1)), Channel::Stream},
    };
    Mutator mutator(0x66616C6C);
    for (int i = 0; i < 50'000; ++i) {
        const Packet p = mutator.mutate(seeds);
        const auto decoded = decodeServerMessage(p.bytes, p.channel);
        if (!decoded) {
            // Only refusals are examined, as a mutated packet may still decode. The macro compares
            // the text, not the pointers.
            ASSERT_STRNE(decoded.error, "") << "case " << i;
        }
    }
}

// Hostile peers throw mutated and random packets at a room core while an honest
// duel sits in a full room: nothing reaches the duel, everything the core sends
// is well-formed, and the duel plays on afterwards.
TEST(DecoderMutation, HostilePeersNeverReachAnotherRoom) {
    test::RecordingOutbox out;
    RoomCore core({}, out);
    std::uint64_t now = 1;
    // Captures now by reference, so each packet carries the time of its own sending.
    const auto send = [&](PeerId peer, const Packet& p) { core.receive(peer, p.channel, p.bytes, now); };
    const auto seeds = validClientMessages();

    for (PeerId honest : {1u, 2u}) {
        core.connect(honest, now);
        send(honest, {proto::encode(proto::Hello{proto::kProtocolVersion, "app", "1", "", "honest"}), Channel::Reliable});
    }
    send(1, {proto::encode(proto::CreateRoom{2}), Channel::Reliable});
    send(2, {proto::encode(proto::JoinRandomRoom{}), Channel::Reliable});
    send(1, {proto::encode(proto::Instantiate{1'000'001, "Castle", {}, {1, 0, 0, 0}}), Channel::Reliable});
    ASSERT_EQ(core.roomCount(), 1u);
    // The duel's own setup messages lie before this index and are left out of the check below.
    const std::size_t beforeHostiles = out.sent.size();

    Mutator mutator(0x64756C);
    std::vector<PeerId> hostiles{10, 11, 12, 13};
    PeerId nextHostile = 14;
    for (PeerId h : hostiles) {
        core.connect(h, now);
        send(h, seeds[0]);
    }
    std::set<PeerId> cut;
    for (int i = 0; i < 20'000; ++i) {
        now += mutator.below(3);
        // The set's size serves as the resume index. It never exceeds the entries already read, so
        // a peer listed twice causes a harmless reread, never a skipped entry.
        for (std::size_t k = cut.size(); k < out.cutOff.size(); ++k) cut.insert(out.cutOff[k].first);
        // A reference, so that a replacement peer is written back into hostiles.
        PeerId& h = hostiles[mutator.below(hostiles.size())];
        if (cut.contains(h)) {  // cut off: a fresh connection takes its place
            h = nextHostile++;
            core.connect(h, now);
            send(h, seeds[0]);
        }
        // About one packet in four goes out unchanged, so hostiles also get valid requests through
        // between the broken ones.
        send(h, mutator.below(4) == 0 ? seeds[mutator.below(seeds.size())] : mutator.mutate(seeds));
    }

    EXPECT_EQ(out.malformed, 0);
    for (std::size_t i = beforeHostiles; i < out.sent.size(); ++i) {
        EXPECT_NE(out.sent[i].peer, 1u);
        EXPECT_NE(out.sent[i].peer, 2u);
    }
    EXPECT_FALSE(out.cutOff.empty());

    out.clear();
    // Peer 1 made the room, so a call from peer 2 to the master client must reach it exactly once
    // if the duel is intact.
    send(2, {proto::encode(proto::CallRequest{1'000'001, proto::CallTarget::MasterClient, "Ping", {}}), Channel::Reliable});
    const auto calls = out.to<proto::CallDelivered>(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sender, 2);
}

}  // namespace
}  // namespace kf::server
