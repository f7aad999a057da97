#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkBehaviour.h"

namespace kf::test {

// What a networked test object was asked, in order.
struct ProbeCall {
    std::string operation;
    std::int32_t value = 0;
    bool started = false;  // its scene had started when the call arrived
};

// A networked test behaviour: answers "Ping" (int) and "Aim" (3-vector, int
// array), and while its object is this player's streams a counter that goes
// up with every packet and the object's position.
class Probe : public ComponentOf<Probe>, public NetworkBehaviour {
public:
    std::vector<ProbeCall> calls;
    bool started = false;
    bool mineWhenAwoken = false;
    std::int32_t counter = 0;  // the owner's next value, or the last one read
    glm::vec3 streamedPosition{0.0f};
    int packetsRead = 0;

    void awake() override;
    void start() override { started = true; }
    void addRemoteOperations(net::RemoteOperations& ops) override;
    bool writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader, const net::CallInfo& info) override;

private:
    void record(std::string operation, std::int32_t value) { calls.push_back({std::move(operation), value, started}); }
};

// A second behaviour on one object: answers "Ping" too (the first behaviour
// keeps the name) and "Wave" (no arguments).
class Greeter : public ComponentOf<Greeter>, public NetworkBehaviour {
public:
    std::vector<std::string> calls;

    void addRemoteOperations(net::RemoteOperations& ops) override;
};

// Scene object ids of the test scenes.
inline constexpr net::NetworkId kRefereeId = 7;

// Templates "Probe" (no NetworkView of its own) and "Keep" (persistent, with a
// Probe and a Greeter, and a NetworkView that carries a scene id: its copies
// are created objects all the same); scenes "Lobby" and "Arena", each with a
// scene object of id kRefereeId carrying a Probe, named "Lobby referee" and
// "Arena referee".
void addTestContent(Engine& engine);

}  // namespace kf::test
