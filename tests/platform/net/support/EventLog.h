#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/net/NetworkListener.h"

namespace kf::net::test {

// Every notice a client gives, as short strings in order ("entered 2 Bob").
class EventLog final : public NetworkListener {
public:
    std::vector<std::string> events;

    // Compares whole strings, wherever they stand in the list: "entered 2" does not match "entered
    // 2 Bob". For order, look at events itself.
    bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    void onConnectedToMaster() override { events.push_back("connected"); }
    void onDisconnected(DisconnectCause cause) override {
        events.push_back(std::string("disconnected: ") + disconnectCauseName(cause));
    }
    void onJoinRandomFailed() override { events.push_back("join random failed"); }
    void onCreateRoomFailed(proto::RoomRefusal reason) override {
        events.push_back(std::string("create room failed: ") + proto::roomRefusalName(reason));
    }
    void onJoinedRoom() override { events.push_back("joined"); }
    void onPlayerEntered(const Player& p) override {
        events.push_back("entered " + std::to_string(p.actorNumber) + " " + p.nickname);
    }
    void onPlayerLeft(const Player& p) override { events.push_back("left " + std::to_string(p.actorNumber)); }
    void onMasterClientSwitched(const Player& p) override {
        events.push_back("master " + std::to_string(p.actorNumber));
    }
    void onLeftRoom() override { events.push_back("left room"); }
    void onCreationRefused(NetworkId id, proto::CreationRefusal reason) override {
        events.push_back("creation refused " + std::to_string(id) + ": " + proto::creationRefusalName(reason));
    }
};

}  // namespace kf::net::test
