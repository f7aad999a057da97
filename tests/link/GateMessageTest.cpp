// The connection gate's own datagrams: each kind round trips, anything else is
// refused, a request amplifies no answer, and none is taken for ENet's traffic.
#include <gtest/gtest.h>

#include "link/GateMessage.h"
#include "tests/link/support/RawUdp.h"

namespace kf::link {
namespace {

using test::Datagram;

// Encodes each kind of gate message and decodes it back, then damages valid encodings one way at a
// time and expects the decoder to refuse them. It also compares message sizes and checks that
// recognising a gate datagram is a separate, looser question than decoding one.
TEST(GateMessage, RoundTripsAndRefusesAnythingElse) {
    for (const GateMessage m : {GateMessage{GateMessageType::CookieRequest, 0},
                                GateMessage{GateMessageType::Cookie, 0xDEADBEEF},
                                GateMessage{GateMessageType::ServerFull, 0}}) {
        const auto decoded = decodeGateMessage(encodeGateMessage(m));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->type, m.type);
        EXPECT_EQ(decoded->cookie, m.cookie);
    }
    EXPECT_EQ(encodeGateMessage({GateMessageType::CookieRequest, 0}).size(), kCookieRequestBytes);
    EXPECT_GE(kCookieRequestBytes, encodeGateMessage({GateMessageType::Cookie, 1}).size()) << "amplifies";

    Datagram longer = encodeGateMessage({GateMessageType::Cookie, 7});
    longer.push_back(0);
    Datagram unknownType = encodeGateMessage({GateMessageType::ServerFull, 0});
    unknownType.back() = 9;
    // The kind is still a valid one here; only the padding is gone, so the decoder must check the
    // length too.
    Datagram shortRequest = encodeGateMessage({GateMessageType::CookieRequest, 0});
    shortRequest.resize(8);
    for (const Datagram& bad : {longer, unknownType, shortRequest, Datagram{0xFF, 0xFF, 'K'}}) {
        EXPECT_FALSE(decodeGateMessage(bad));
    }
    // It does not decode, yet still counts as a gate datagram, so a screen can keep it from ENet.
    EXPECT_TRUE(isGateDatagram(unknownType));
    EXPECT_FALSE(isGateDatagram(link::test::enetConnectDatagram(0)));
}

}  // namespace
}  // namespace kf::link
