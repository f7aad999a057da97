// A turn's datagrams sent together (sendmmsg): all of them, each to its peer, in
// order, whatever part of a batch the kernel takes at a time.
#include <arpa/inet.h>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "link/DatagramBatch.h"
#include "tests/link/support/RawUdp.h"

namespace kf::link {
namespace {

using test::UdpSocket;

// Drives DatagramBatch first through ScriptedSender, which plays back kernel answers and records
// what it takes, then through real loopback sockets. In the scripted test addDatagrams fills the
// batch and returns the records that should come out, flush hands them to the sender, and the two
// lists are compared whole, so a lost, doubled, swapped or misaddressed datagram shows. The
// batch's own counts must agree with what was seen to leave. The socket test sends far more
// datagrams and also limits the number of system calls.
struct Sent {
    std::uint16_t port;
    std::string bytes;
    bool operator==(const Sent&) const = default;
};

// A socket scripted call by call: a positive answer takes that many datagrams
// (or all left, if fewer), a negative one refuses the call with that errno.
class ScriptedSender final : public DatagramSender {
public:
    explicit ScriptedSender(std::deque<int> script) : script_(std::move(script)) {}
    int sendSome(int, mmsghdr* datagrams, unsigned count) override {
        // Once the script has run out, each call takes everything it is offered, so a script lists
        // only the calls that matter.
        const int answer = script_.empty() ? static_cast<int>(count) : script_.front();
        if (!script_.empty()) script_.pop_front();
        if (answer < 0) {
            // A refusal looks like the system call's own: -1 with the reason in errno, which the
            // batch reads to choose between retrying, waiting and dropping.
            errno = -answer;
            return -1;
        }
        const unsigned taken = std::min<unsigned>(count, static_cast<unsigned>(answer));
        for (unsigned i = 0; i < taken; ++i) {
            const auto& header = datagrams[i].msg_hdr;
            const auto* to = static_cast<const sockaddr_in*>(header.msg_name);
            std::string bytes;
            // The pieces are joined before recording, so the comparison is on the bytes a peer
            // would get, however they were split.
            for (std::size_t p = 0; p < header.msg_iovlen; ++p) {
                bytes.append(static_cast<const char*>(header.msg_iov[p].iov_base), header.msg_iov[p].iov_len);
            }
            sent.push_back({ntohs(to->sin_port), bytes});
        }
        return static_cast<int>(taken);
    }
    bool waitWritable(int, int) override {
        // Reports room at once without sleeping; whether the socket is still full is up to the
        // next script entry.
        ++waits;
        return true;
    }

    std::vector<Sent> sent;
    int waits = 0;

private:
    std::deque<int> script_;
};

sockaddr_in loopbackPort(std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return to;
}

// Datagram i goes to port 1000 + i % 3, in two pieces (a header and a body), as ENet writes them.
std::vector<Sent> addDatagrams(DatagramBatch& batch, int count) {
    std::vector<Sent> added;
    for (int i = 0; i < count; ++i) {
        std::string head = std::to_string(i);
        // Bodies run from 0 to 300 bytes, so every seventh datagram has an empty second piece.
        // Datagram 8, for example, goes to port 1002 as "8" and 50 x's.
        std::string body(static_cast<std::size_t>(i % 7) * 50, 'x');
        const auto port = static_cast<std::uint16_t>(1000 + i % 3);
        added.push_back({port, head});
        added.back().bytes += body;
        const iovec pieces[] = {{head.data(), head.size()}, {body.data(), body.size()}};
        batch.add(loopbackPort(port), pieces);
        head.assign(head.size(), '?');  // the batch kept its own copy
    }
    return added;
}

TEST(DatagramBatch, EveryDatagramLeavesInOrderHoweverTheKernelTakesTheBatch) {
    constexpr int kDatagrams = 40;
    struct Case {
        const char* what;
        std::deque<int> script;
        std::vector<int> lost;  // which datagrams the socket refused
        int lostFrom;           // all from this one on are lost
        int waits;
    };
    // With {6, -EHOSTUNREACH, 2}, datagrams 0 to 5 leave, 6 is given up, 7 and 8 follow, and the
    // run-out script takes the other 31. In the last case 10 leave, three refusals are each
    // followed by a wait, and the fourth ends the flush with 30 dropped.
    const std::vector<Case> cases = {
        {"all at once", {}, {}, kDatagrams, 0},
        {"a few at a time", {3, 1, 7, 2, 5}, {}, kDatagrams, 0},
        {"a full send buffer that drains", {5, -EAGAIN, -EAGAIN, 4, -EWOULDBLOCK}, {}, kDatagrams, 3},
        {"a call interrupted by a signal", {-EINTR, 10, -EINTR}, {}, kDatagrams, 0},
        {"one datagram the socket refuses", {6, -EHOSTUNREACH, 2}, {6}, kDatagrams, 0},
        {"a send buffer that stays full", {10, -EAGAIN, -EAGAIN, -EAGAIN, -EAGAIN, 1}, {}, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSender socket(c.script);
        // The limit of 1000 is well above the 40 datagrams added, so adding them sends nothing by
        // itself.
        DatagramBatch batch(3, 1000, socket);
        std::vector<Sent> expected = addDatagrams(batch, kDatagrams);
        EXPECT_TRUE(socket.sent.empty()) << "nothing leaves before the flush";
        batch.flush();
        expected.resize(static_cast<std::size_t>(c.lostFrom));
        const std::size_t dropped = c.lost.size() + static_cast<std::size_t>(kDatagrams - c.lostFrom);
        // Erases from the highest index down, so that the lower indexes still name the same
        // datagrams.
        for (auto it = c.lost.rbegin(); it != c.lost.rend(); ++it) expected.erase(expected.begin() + *it);
        EXPECT_EQ(socket.sent, expected);
        EXPECT_EQ(batch.stats().datagrams, expected.size());
        EXPECT_EQ(batch.stats().dropped, dropped);
        EXPECT_EQ(socket.waits, c.waits);
        EXPECT_EQ(batch.size(), 0u);
        // The batch is empty and ready again.
        socket.sent.clear();
        // In the last case the script still holds a 1, so a datagram wrongly kept after the drop
        // would leave here.
        batch.flush();
        EXPECT_TRUE(socket.sent.empty());
    }
}

TEST(DatagramBatch, ReachesRealSocketsInOrderInFewCalls) {
    constexpr int kDatagrams = 600;
    std::vector<std::unique_ptr<UdpSocket>> receivers;
    for (int i = 0; i < 3; ++i) receivers.push_back(std::make_unique<UdpSocket>());
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    {
        // The batch lives in a block of its own, so it is gone before its descriptor is closed.
        DatagramBatch batch(fd, 64);
        for (int i = 0; i < kDatagrams; ++i) {
            std::string bytes = std::to_string(i);
            const iovec piece{bytes.data(), bytes.size()};
            batch.add(loopbackPort(receivers[static_cast<std::size_t>(i % 3)]->port()), {&piece, 1});
        }
        batch.flush();
        EXPECT_EQ(batch.stats().datagrams, static_cast<std::uint64_t>(kDatagrams));
        EXPECT_EQ(batch.stats().dropped, 0u);
        // 600 is nine batches of 64 and one of 24, so at most 10 calls.
        EXPECT_LE(batch.stats().systemCalls, static_cast<std::uint64_t>(kDatagrams / 64 + 1));
    }
    for (int r = 0; r < 3; ++r) {
        std::vector<int> got;
        // The receivers do not block: an empty queue ends the loop.
        while (auto datagram = receivers[static_cast<std::size_t>(r)]->receive()) {
            got.push_back(std::stoi(std::string(datagram->begin(), datagram->end())));
        }
        std::vector<int> expected;
        // Receiver 1, for example, must get 1, 4, 7 and so on up to 598.
        for (int i = r; i < kDatagrams; i += 3) expected.push_back(i);
        EXPECT_EQ(got, expected) << "receiver " << r;
    }
    close(fd);
}

}  // namespace
}  // namespace kf::link
