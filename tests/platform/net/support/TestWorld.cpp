/*
 * Gives network tests a place for their players to meet: an in-process hub or a spawned server
 * process, both behind World. World::make picks the kind, makeClient() supplies a client on the
 * matching transport, and settings() says where to connect it. The hub is advanced by one kFrame
 * per betweenFrames(), while the server runs in real time, so there the same call sleeps a
 * millisecond. Both worlds can also run an extra player, driven by VanishingScript, that
 * disappears without a goodbye.
 */
#include "tests/platform/net/support/TestWorld.h"

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/net/EnetTransport.h"
#include "platform/net/WebSocketTransport.h"
#include "platform/localserver/LoopbackHub.h"
#include "tests/support/ServerProcess.h"

namespace kf::net::test {

using keepfall::test::ServerProcess;

TestPlayer::TestPlayer(std::unique_ptr<NetworkClient> networkClient) : client(std::move(networkClient)) {
    client->setSceneBridge(&bridge);
    client->addListener(events);
    bridge.attach(*client);
    addTestContent(bridge);
}

// The event log is declared last and so dies first; it has to leave the client here, while both
// still exist.
TestPlayer::~TestPlayer() { client->removeListener(events); }

// The condition is tested before each frame and again at the end, so it costs no frame if it
// already holds, and what the last frame brought still counts. Once true it must stay true, as it
// is asked again for the return value.
bool playUntil(const std::vector<TestPlayer*>& players, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
        for (TestPlayer* p : players) p->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void TestPlayer::frame() {
    bridge.update();
    // The client is told a fixed 1/60 s however long the frame took: 600 polls are 10 s to it,
    // even if they took little over 0.6 s.
    client->poll(kFrame);
}

void addTestContent(FakeSceneBridge& bridge) {
    bridge.addTemplate("Probe", {false, [](FakeObject& o) {
                                     o.operations.add("Ping", [] {});
                                     o.operations.add("Spawn", [](glm::vec3, std::int32_t) {});
                                     o.operations.add("AllTypes", [](float, std::int32_t, bool, const std::string&,
                                                                     glm::vec3, glm::quat, std::vector<std::int32_t>) {});
                                     o.streamLayout = {WireType::Int, WireType::Float, WireType::Vector3,
                                                       WireType::Rotation, WireType::Bool};
                                 }});
    bridge.addTemplate("Castle", {true, [](FakeObject& o) { o.operations.add("Ping", [] {}); }});
    bridge.addSceneObject("Battle", kMatchControllerId, "MatchController",
                          [](FakeObject& o) { o.operations.add("StartGame", [] {}); });
}

void VanishingScript::step(TestPlayer& player) {
    NetworkClient& client = *player.client;
    // Each flag is set only by an accepted request, so a refused join or creation is tried again
    // next frame and an accepted one is not repeated.
    if (client.state() == ConnectionState::ConnectedToMaster && !asked_) asked_ = client.joinRandomRoom();
    if (client.inRoom() && !created_) created_ = client.instantiate("Probe", {}, {1, 0, 0, 0}) != kNoNetworkId;
}

namespace {

class LoopbackWorld final : public World {
public:
    bool ready() const override { return true; }
    std::unique_ptr<NetworkClient> makeClient() override {
        return std::make_unique<NetworkClient>(hub_.makeTransport());
    }
    ConnectionSettings settings() const override { return {"127.0.0.1", 1, kAppId, "test"}; }
    void betweenFrames() override {
        hub_.advance(kFrame);
        if (!vanisher_) return;
        // The vanisher is private to this world, so it gets its frame here; after vanish() only
        // the hub moves on.
        script_.step(*vanisher_);
        vanisher_->frame();
    }
    int frameLimit() const override { return 600; }
    void startVanisher() override {
        vanisher_ = std::make_unique<TestPlayer>(makeClient());
        vanisher_->client->connect(settings(), kGameVersion);
    }
    // Its transport goes with it, without a goodbye.
    void vanish() override { vanisher_.reset(); }

private:
    LoopbackHub hub_;
    std::unique_ptr<TestPlayer> vanisher_;
    VanishingScript script_;
};

// Every player through the server's ENet port, or every one through its WebSocket port.
class ServerWorld final : public World {
public:
    explicit ServerWorld(bool webSocket) : webSocket_(webSocket) {}
    ~ServerWorld() override { vanish(); }

    bool ready() const override { return server_.port() != 0 && server_.webSocketPort() != 0; }
    std::unique_ptr<NetworkClient> makeClient() override {
        if (webSocket_) return std::make_unique<NetworkClient>(std::make_unique<WebSocketTransport>());
        return std::make_unique<NetworkClient>(std::make_unique<EnetTransport>());
    }
    ConnectionSettings settings() const override {
        return {"127.0.0.1", webSocket_ ? server_.webSocketPort() : server_.port(), kAppId, "test"};
    }
    void betweenFrames() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    int frameLimit() const override { return 6000; }

    // A separate process that is killed outright: the server hears nothing and
    // has to notice the silence.
    void startVanisher() override {
        const ConnectionSettings settings = this->settings();
        child_ = fork();
        // The parent returns with the child's pid, or with -1 if fork failed, which vanish()
        // ignores. Only the child goes on.
        if (child_ != 0) return;
        // Has the kernel kill the child should the test process die first.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        TestPlayer player(makeClient());
        player.client->connect(settings, kGameVersion);
        VanishingScript script;
        for (int frame = 0; frame < 20000; ++frame) {
            script.step(player);
            player.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Leaves without returning into the test and without running destructors or exit handlers
        // on the child's copy of the parent's state.
        _exit(0);
    }
    void vanish() override {
        // kill() with 0 or -1 would signal a whole set of processes, so those values must stop
        // here.
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        // Makes a second call, such as the destructor's, do nothing rather than signal a pid that
        // may have been reused.
        child_ = -1;
    }

private:
    bool webSocket_;
    // A short peer timeout keeps the vanishing test quick.
    ServerProcess server_{{"--port", "0", "--ws-port", "0", "--peer-timeout", "300"}};
    pid_t child_ = -1;
};

}  // namespace

std::unique_ptr<World> World::make(Kind kind) {
    if (kind == Kind::Loopback) return std::make_unique<LoopbackWorld>();
    return std::make_unique<ServerWorld>(kind == Kind::WebSocket);
}

const char* worldName(World::Kind kind) {
    switch (kind) {
    case World::Kind::Loopback: return "Loopback";
    case World::Kind::Enet: return "Enet";
    case World::Kind::WebSocket: return "WebSocket";
    }
    return "";
}

}  // namespace kf::net::test
