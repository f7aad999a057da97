#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetworkClient.h"
#include "tests/platform/net/support/EventLog.h"
#include "tests/platform/net/support/FakeSceneBridge.h"

namespace kf::net::test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kGameVersion = "1";
inline constexpr const char* kAppId = "keepfall-tests";
// The battle scene's match controller, a scene object with a fixed id.
inline constexpr NetworkId kMatchControllerId = 1;

// One game: a fake engine, a client and the notices it gave.
struct TestPlayer {
    explicit TestPlayer(std::unique_ptr<NetworkClient> networkClient);
    ~TestPlayer();

    void frame();

    FakeSceneBridge bridge;
    std::unique_ptr<NetworkClient> client;
    EventLog events;
};

// Frames of the players a millisecond apart (a real server answers in real
// time) until `done`, or `frames` of them; whether it is done.
bool playUntil(const std::vector<TestPlayer*>& players, const std::function<bool()>& done, int frames = 20000);

// Templates and scenes every test game holds: "Probe" (operations Ping, Spawn
// and AllTypes; reads a stream of int, float, 3-vector, rotation, bool),
// "Castle" (persistent, Ping), and the scene "Battle" with its match controller
// (StartGame).
void addTestContent(FakeSceneBridge& bridge);

// Joins a random room and creates a Probe there, frame by frame.
class VanishingScript {
public:
    void step(TestPlayer& player);

private:
    bool asked_ = false;
    bool created_ = false;
};

// Where the test games meet: the in-process loopback, or a real keepfall-server
// on a free loopback port reached over ENet, or over WebSocket as from a page.
class World {
public:
    enum class Kind { Loopback, Enet, WebSocket };

    virtual ~World() = default;
    static std::unique_ptr<World> make(Kind kind);

    virtual bool ready() const = 0;
    virtual std::unique_ptr<NetworkClient> makeClient() = 0;
    virtual ConnectionSettings settings() const = 0;
    virtual void betweenFrames() = 0;
    // How many frames a wait for something to arrive may take.
    virtual int frameLimit() const = 0;
    // A player joins a random room and creates a Probe; vanish() makes it disappear without a word.
    virtual void startVanisher() = 0;
    virtual void vanish() = 0;
};

const char* worldName(World::Kind kind);

}  // namespace kf::net::test
