#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkListener.h"
#include "platform/net/SceneBridge.h"

namespace kf::bench {

// One simulated duel player of the fleet simulation: it connects to its home
// server, searches (random join, then create-or-join) and, once it has an
// opponent, sends it a call every tenth of a second and counts the opponent's.
// When its connection ends it tries the next server of the list and searches
// again. What happened is kept with wall-clock times, for a report that sets
// them against the moment a host was killed.
class SimPlayer final : public net::NetworkListener, private net::SceneBridge {
public:
    using Clock = std::chrono::system_clock;

    SimPlayer(int id, std::vector<net::ConnectionSettings> servers, std::size_t home);
    ~SimPlayer() override;

    // One frame of the player's loop.
    void frame(double dtSeconds);
    nlohmann::json report() const;

    void onConnectedToMaster() override;
    void onDisconnected(net::DisconnectCause cause) override;
    void onJoinRandomFailed() override;
    void onCreateRoomFailed(proto::RoomRefusal reason) override;
    void onJoinedRoom() override;
    void onPlayerEntered(const net::Player& player) override;
    void onPlayerLeft(const net::Player& player) override;
    void onLeftRoom() override;

private:
    void note(const std::string& what, const std::string& detail = {});
    bool inMatch() const;
    void connectNext();

    // The scene bridge: one scene object, the match's, that counts the opponent's calls.
    void loadScene(const std::string&) override {}
    bool isLoading() const override { return false; }
    net::ObjectHandle createFromTemplate(const std::string&, const net::NetworkIdentity&, const glm::vec3&,
                                         const glm::quat&) override {
        return {};
    }
    void destroyObject(net::ObjectHandle) override {}
    net::CallResult deliverCall(net::ObjectHandle, const std::string& operation, std::span<const proto::WireValue>,
                                const net::CallInfo&) override;
    bool writeStream(net::ObjectHandle, net::StreamWriter&) override { return false; }
    void readStream(net::ObjectHandle, net::StreamReader&, const net::CallInfo&) override {}

    int id_;
    std::vector<net::ConnectionSettings> servers_;
    std::size_t server_;
    std::size_t home_;
    std::unique_ptr<net::NetworkClient> client_;
    double sinceCall_ = 0.0;
    double reconnectIn_ = -1.0;  // seconds until the next connection, while it waits
    Clock::time_point lastCall_{};
    std::uint64_t callsReceived_ = 0;
    nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace kf::bench
