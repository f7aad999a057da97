/*
 * Supplies the test scenes and templates, and behaviours that write down what reaches them. Remote
 * operations and stream packets change only plain fields, which tests read back on either engine.
 * addTestContent() must run on both engines, since each builds its own copies by template or scene
 * name.
 */
#include "tests/platform/netscene/support/Probe.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/netscene/NetworkView.h"

namespace kf::test {

void Probe::awake() {
    const NetworkView* view = object().get<NetworkView>();
    // Taken once, here, to show whether ownership was known when the hook ran; without a view it
    // is false.
    mineWhenAwoken = view && view->isMine();
}

void Probe::addRemoteOperations(net::RemoteOperations& ops) {
    ops.add("Ping", [this](std::int32_t value) { record("Ping", value); });
    ops.add("Aim", [this](glm::vec3, const std::vector<std::int32_t>& ids) {
        record("Aim", static_cast<std::int32_t>(ids.size()));
    });
}

bool Probe::writeStream(net::StreamWriter& writer) {
    // Counts before writing, so the number sent includes this packet.
    writer.write(++counter);
    writer.write(transform().position());
    return true;
}

void Probe::readStream(net::StreamReader& reader, const net::CallInfo&) {
    // Values have to be read in the order writeStream() wrote them.
    counter = reader.readInt();
    streamedPosition = reader.readVector3();
    ++packetsRead;
}

void Greeter::addRemoteOperations(net::RemoteOperations& ops) {
    ops.add("Ping", [this](std::int32_t) { calls.push_back("Ping"); });
    ops.add("Wave", [this] { calls.push_back("Wave"); });
}

namespace {

void addReferee(Engine& engine, const std::string& name) {
    Object& referee = engine.scene().create(name);
    // The same id in both scenes, so a call can meet either referee.
    referee.add<NetworkView>().sceneId = kRefereeId;
    referee.add<Probe>();
}

}  // namespace

void addTestContent(Engine& engine) {
    // Has no NetworkView of its own, unlike Keep.
    engine.templates().add("Probe").root().add<Probe>();
    Object& keep = engine.templates().add("Keep").root();
    keep.setPersistent(true);
    keep.add<NetworkView>().sceneId = 99;  // as a template made from a scene object might
    keep.add<Probe>();
    keep.add<Greeter>();
    engine.scenes().add("Lobby", [](Engine& e) { addReferee(e, "Lobby referee"); });
    engine.scenes().add("Arena", [](Engine& e) { addReferee(e, "Arena referee"); });
}

}  // namespace kf::test
