// The screens that see every datagram a host receives before ENet does: what a
// screen takes ENet never sees, a screen gone lets everything through, each host is
// screened by its latest screen on whatever thread services it; and the client's
// screen (the connection gate's client half), which keeps every gate datagram from
// ENet and believes only a well-formed answer from the server it asked.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "link/DatagramScreen.h"
#include "link/EnetLibrary.h"
#include "link/GateClient.h"
#include "link/GateMessage.h"
#include "tests/link/support/RawUdp.h"

namespace kf::link {
namespace {

using test::Datagram;
using test::UdpSocket;

// A host of ENet's own whose hook is handed datagrams as ENet hands them, from any address.
class ScreenedHost {
public:
    ScreenedHost() : host_(enet_host_create(nullptr, 1, 2, 0, 0)) {}
    ~ScreenedHost() { enet_host_destroy(host_); }
    ScreenedHost(const ScreenedHost&) = delete;
    ScreenedHost& operator=(const ScreenedHost&) = delete;

    ENetHost& host() { return *host_; }
    // True when ENet would go on to read it.
    bool reachesEnet(Datagram datagram, const ENetAddress& from) {
        if (!host_->intercept) return true;
        host_->receivedAddress = from;
        host_->receivedData = datagram.data();
        host_->receivedDataLength = datagram.size();
        ENetEvent event{};
        return host_->intercept(host_, &event) == 0;
    }

private:
    EnetLibrary enet_;
    ENetHost* host_;
};

// Takes the datagrams that start with its byte; remembers every one it saw.
class ByteScreen final : public DatagramScreen {
public:
    explicit ByteScreen(std::uint8_t taken) : taken_(taken) {}
    int seen = 0;

protected:
    bool screen(_ENetHost& host) override {
        ++seen;
        return host.receivedDataLength > 0 && host.receivedData[0] == taken_;
    }

private:
    std::uint8_t taken_;
};

const ENetAddress kSender{0x0100007F, 40'000};

TEST(DatagramScreen, WhatItTakesEnetNeverSeesAndWhatItLeavesEnetReads) {
    ScreenedHost host;
    ByteScreen screen(0xAA);
    screen.attach(&host.host());
    EXPECT_FALSE(host.reachesEnet({0xAA, 1, 2}, kSender));
    EXPECT_TRUE(host.reachesEnet({0xBB, 1, 2}, kSender));
    EXPECT_TRUE(host.reachesEnet({}, kSender));
    EXPECT_EQ(screen.seen, 3);
}

TEST(DatagramScreen, AScreenThatLeavesOrEndsLetsEverythingThrough) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "detached");
        ScreenedHost host;
        auto screen = std::make_unique<ByteScreen>(0xAA);
        screen->attach(&host.host());
        ASSERT_FALSE(host.reachesEnet({0xAA}, kSender));
        if (destroyed) {
            screen.reset();
        } else {
            screen->detach();
        }
        EXPECT_TRUE(host.reachesEnet({0xAA}, kSender));
        if (screen) {
            EXPECT_EQ(screen->seen, 1) << "a detached screen still sees its old host";
        }
    }
}

// A host destroyed under its screen and a new one made at the same address look the
// same as one host screened again: the newest screen is the host's only one, and the
// old screen's end does not take the new one away.
TEST(DatagramScreen, AHostIsScreenedByItsLatestScreenOnly) {
    ScreenedHost host;
    auto old = std::make_unique<ByteScreen>(0xAA);
    old->attach(&host.host());
    ByteScreen latest(0xBB);
    latest.attach(&host.host());
    EXPECT_TRUE(host.reachesEnet({0xAA}, kSender));
    EXPECT_FALSE(host.reachesEnet({0xBB}, kSender));
    EXPECT_EQ(old->seen, 0);
    old.reset();
    EXPECT_FALSE(host.reachesEnet({0xBB}, kSender));
    EXPECT_EQ(latest.seen, 3);

    // Attached to another host, a screen leaves its first.
    ScreenedHost other;
    latest.attach(&other.host());
    EXPECT_TRUE(host.reachesEnet({0xBB}, kSender));
    EXPECT_FALSE(other.reachesEnet({0xBB}, kSender));
}

// Counts what reaches its host and lets nothing through to ENet.
class CountingScreen final : public DatagramScreen {
public:
    std::atomic<int> seen = 0;

protected:
    bool screen(_ENetHost&) override {
        ++seen;
        return true;
    }
};

TEST(DatagramScreen, EachHostIsScreenedByItsOwnScreenOnTheThreadThatServicesIt) {
    EnetLibrary enet;
    ENetAddress any{ENET_HOST_ANY, 0};
    ENetHost* hosts[2] = {enet_host_create(&any, 1, 2, 0, 0), enet_host_create(&any, 1, 2, 0, 0)};
    ASSERT_TRUE(hosts[0] && hosts[1]);
    CountingScreen screens[2];
    // Attached here, serviced on threads of their own, as a shard's host may be.
    screens[0].attach(hosts[0]);
    screens[1].attach(hosts[1]);
    std::atomic<bool> stop = false;
    std::vector<std::thread> services;
    for (ENetHost* host : hosts) {
        services.emplace_back([host, &stop] {
            ENetEvent event;
            while (!stop) enet_host_service(host, &event, 1);
        });
    }
    UdpSocket sender;
    const std::vector<std::uint8_t> datagram(12, 0xAB);
    auto sendAndWait = [&](int toFirst, int toSecond, int expectFirst, int expectSecond) {
        for (int i = 0; i < toFirst; ++i) sender.sendTo(hosts[0]->address.port, datagram);
        for (int i = 0; i < toSecond; ++i) sender.sendTo(hosts[1]->address.port, datagram);
        for (int i = 0; i < 2000 && (screens[0].seen < expectFirst || screens[1].seen < expectSecond); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(screens[0].seen, expectFirst);
        EXPECT_EQ(screens[1].seen, expectSecond);
    };
    sendAndWait(5, 3, 5, 3);
    // A screen that leaves its host sees nothing more; the other keeps screening its own.
    screens[0].detach();
    sendAndWait(4, 2, 5, 5);
    // Attached again, the screen sees its host's datagrams again on the servicing thread.
    screens[0].attach(hosts[0]);
    sendAndWait(2, 0, 7, 5);
    stop = true;
    for (std::thread& service : services) service.join();
    screens[0].detach();
    screens[1].detach();
    enet_host_destroy(hosts[0]);
    enet_host_destroy(hosts[1]);
}

// The client's gate on a host whose datagrams are handed to it here, asking a socket
// that stands for the server.
class GateClientTest : public ::testing::Test {
protected:
    // Asks `server` and checks the request left: one cookie request, padded to its size.
    void askAndSeeTheRequest(const UdpSocket& to) {
        gate_.ask(to.enetAddress());
        std::optional<Datagram> request;
        for (int i = 0; i < 1000 && !request; ++i) {
            request = to.receive();
            if (!request) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request);
        EXPECT_EQ(request->size(), kCookieRequestBytes);
        const auto message = decodeGateMessage(*request);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->type, GateMessageType::CookieRequest);
    }
    ENetAddress at(const UdpSocket& socket, int portOffset = 0) const {
        ENetAddress address = socket.enetAddress();
        address.port = static_cast<std::uint16_t>(address.port + portOffset);
        return address;
    }

    ScreenedHost host_;
    GateClient gate_{host_.host()};
    UdpSocket server_;
};

TEST_F(GateClientTest, KeepsEveryGateDatagramFromEnetAndBelievesOnlyTheServersWellFormedAnswer) {
    askAndSeeTheRequest(server_);
    UdpSocket stranger((127u << 24) | 9);
    Datagram longer = encodeGateMessage({GateMessageType::Cookie, 7});
    longer.push_back(0);
    Datagram shorter = encodeGateMessage({GateMessageType::Cookie, 7});
    shorter.pop_back();
    struct Case {
        const char* what;
        Datagram datagram;
        ENetAddress from;
    };
    const std::vector<Case> forged = {
        {"a cookie from another address", encodeGateMessage({GateMessageType::Cookie, 7}), stranger.enetAddress()},
        {"a cookie from another port of the server's address", encodeGateMessage({GateMessageType::Cookie, 7}),
         at(server_, 1)},
        {"\"server full\" from another address", encodeGateMessage({GateMessageType::ServerFull, 0}),
         stranger.enetAddress()},
        {"a cookie a byte too long", longer, at(server_)},
        {"a cookie a byte short", shorter, at(server_)},
        {"a gate datagram of no known type", Datagram{0xFF, 0xFF, 'K', 'G', 9}, at(server_)},
        {"the request sent back", encodeGateMessage({GateMessageType::CookieRequest, 0}), at(server_)},
    };
    for (const Case& c : forged) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(host_.reachesEnet(c.datagram, c.from)) << "ENet would read a gate datagram";
        EXPECT_FALSE(gate_.cookie());
        EXPECT_FALSE(gate_.serverFull());
    }
    EXPECT_TRUE(host_.reachesEnet(test::enetConnectDatagram(1), at(server_))) << "ENet's own traffic was kept";

    EXPECT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::Cookie, 0xC0FFEE}), at(server_)));
    EXPECT_EQ(gate_.cookie(), 0xC0FFEEu);
    EXPECT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::ServerFull, 0}), at(server_)));
    EXPECT_TRUE(gate_.serverFull());
}

// An answer that comes after the game asked again elsewhere (a late or replayed one)
// is not taken for the new server's, and the new attempt starts with nothing.
TEST_F(GateClientTest, AnAnswerToAnEarlierAttemptIsNotTakenForTheNewOnes) {
    askAndSeeTheRequest(server_);
    ASSERT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::Cookie, 1}), at(server_)));
    ASSERT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::ServerFull, 0}), at(server_)));
    UdpSocket next((127u << 24) | 3);
    askAndSeeTheRequest(next);
    EXPECT_FALSE(gate_.cookie());
    EXPECT_FALSE(gate_.serverFull());
    EXPECT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::Cookie, 1}), at(server_)));
    EXPECT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::ServerFull, 0}), at(server_)));
    EXPECT_FALSE(gate_.cookie());
    EXPECT_FALSE(gate_.serverFull());
    EXPECT_FALSE(host_.reachesEnet(encodeGateMessage({GateMessageType::Cookie, 2}), at(next)));
    EXPECT_EQ(gate_.cookie(), 2u);
}

}  // namespace
}  // namespace kf::link
