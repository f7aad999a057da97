/*
 * Runs one player as a small state machine driven by frame() and the client's callbacks. frame()
 * counts down to the next connection, sends the periodic call while a match is on and polls the
 * client. The callbacks carry the search forward: connected leads to a random join, a failed join
 * to create-or-join, and a lost connection to the next server after a short wait. Events collect
 * in a JSON array that report() returns with the call count.
 */
#include "bench/net/fleet/SimPlayer.h"

#include "platform/net/EnetTransport.h"

namespace kf::bench {

namespace {

// Both players register their match object under this id, so a call made on it by one finds the
// object of the other.
constexpr net::NetworkId kMatchObject = 1;
constexpr double kCallSeconds = 0.1;
// A gap in the opponent's calls this long is a stall worth reporting.
constexpr auto kStall = std::chrono::milliseconds(500);
constexpr const char* kGameVersion = "fleet-sim";

// Milliseconds since the system clock's epoch, so times from different processes can be compared.
std::int64_t wallMs(SimPlayer::Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

}  // namespace

// Bridge, listener and scene object are all set before any connection. A zero countdown makes the
// first frame with a positive time step connect.
SimPlayer::SimPlayer(int id, std::vector<net::ConnectionSettings> servers, std::size_t home)
    : id_(id), servers_(std::move(servers)), server_(home), home_(home),
      client_(std::make_unique<net::NetworkClient>(std::make_unique<net::EnetTransport>())) {
    client_->setSceneBridge(this);
    client_->addListener(*this);
    client_->setNickname("sim" + std::to_string(id));
    client_->registerSceneObject(kMatchObject, net::ObjectHandle{1});
    reconnectIn_ = 0.0;
}

// Runs while client_ is still alive, since members are destroyed after this body.
SimPlayer::~SimPlayer() { client_->removeListener(*this); }

void SimPlayer::note(const std::string& what, const std::string& detail) {
    events_.push_back({{"at", wallMs(Clock::now())}, {"what", what}, {"detail", detail}});
}

bool SimPlayer::inMatch() const { return client_->inRoom() && client_->players().size() == 2; }

void SimPlayer::connectNext() {
    const net::ConnectionSettings& to = servers_[server_];
    note("connect", to.host + ":" + std::to_string(to.port));
    client_->connect(to, kGameVersion);
}

void SimPlayer::frame(double dtSeconds) {
    // A negative value means no connection is waiting. The countdown crosses zero once and stays
    // negative until onDisconnected sets it again, so each wait gives one connection attempt.
    if (reconnectIn_ >= 0.0 && (reconnectIn_ -= dtSeconds) < 0.0) connectNext();
    if (inMatch() && (sinceCall_ += dtSeconds) >= kCallSeconds) {
        // Reset to zero without carrying the overshoot over, so calls are at least 0.1 seconds
        // apart and never bunch up after a slow frame.
        sinceCall_ = 0.0;
        client_->rpc(kMatchObject, "Tick", net::CallTarget::Others);
    }
    client_->poll(dtSeconds);
}

void SimPlayer::onConnectedToMaster() {
    note("connected");
    client_->joinRandomRoom();
}

void SimPlayer::onDisconnected(net::DisconnectCause cause) {
    note("disconnected", net::disconnectCauseName(cause));
    // The next server of the list, after a moment: a dead one fails the connection and is passed over.
    server_ = (server_ + 1) % servers_.size();
    reconnectIn_ = 0.2;
}

void SimPlayer::onJoinRandomFailed() { client_->createOrJoinRoom(); }

void SimPlayer::onCreateRoomFailed(proto::RoomRefusal reason) {
    note("create failed", proto::roomRefusalName(reason));
    client_->disconnect();
}

void SimPlayer::onJoinedRoom() {
    note("joined", client_->roomName());
    // The first player in a room stops here and notes its match in onPlayerEntered; the second
    // already sees two players and notes it now.
    if (!inMatch()) return;
    note("match", client_->roomName());
    lastCall_ = Clock::now();
}

void SimPlayer::onPlayerEntered(const net::Player&) {
    note("match", client_->roomName());
    // Restarts the gap measurement, so time spent searching doesn't count as a stall.
    lastCall_ = Clock::now();
}

void SimPlayer::onPlayerLeft(const net::Player&) {
    note("opponent left");
    client_->leaveRoom();
}

void SimPlayer::onLeftRoom() {
    // Without a connection there is nothing to search on; onDisconnected arranges the reconnect.
    if (client_->isConnected()) client_->joinRandomRoom();
}

net::CallResult SimPlayer::deliverCall(net::ObjectHandle, const std::string& operation, std::span<const proto::WireValue>,
                                       const net::CallInfo&) {
    if (operation != "Tick") return net::CallResult::UnknownOperation;
    const auto now = Clock::now();
    // A stall is noted when the call that ends it arrives: a last call at 1000 ms and the next at
    // 1700 ms give "at" 1700 and detail "1000". Silence that no call ends is not noted here. The
    // very first call is exempt.
    if (callsReceived_ > 0 && now - lastCall_ > kStall) {
        events_.push_back({{"at", wallMs(now)}, {"what", "stall"}, {"detail", std::to_string(wallMs(lastCall_))}});
    }
    lastCall_ = now;
    ++callsReceived_;
    return net::CallResult::Delivered;
}

nlohmann::json SimPlayer::report() const {
    // "home" is the server the player started on, which may not be its current one.
    return {{"player", id_}, {"home", home_}, {"calls", callsReceived_}, {"events", events_}};
}

}  // namespace kf::bench
