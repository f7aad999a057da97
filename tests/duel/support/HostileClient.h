#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/localserver/LoopbackHub.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/SceneBridge.h"

namespace keepfall::duel::test {

// The second player of a duel room with no game behind it: a room client that
// joins, makes its duel castle and then sends whatever a test tells it to,
// forged or not. It makes no copies of the master's objects and notes the
// calls it is sent, in order.
class HostileClient final : public kf::net::SceneBridge {
public:
    explicit HostileClient(kf::net::LoopbackHub& hub) : client_(hub.makeTransport()) { client_.setSceneBridge(this); }
    HostileClient(const HostileClient&) = delete;
    HostileClient& operator=(const HostileClient&) = delete;

    kf::net::NetworkClient& net() { return client_; }
    const std::vector<std::string>& calls() const { return calls_; }
    // The next `ticks` stream packets of each of its objects carry these values.
    void forgeStreams(std::vector<kf::net::WireValue> values, int ticks) {
        forged_ = std::move(values);
        forgedTicks_ = ticks;
    }

    void loadScene(const std::string&) override {}
    bool isLoading() const override { return false; }
    kf::net::ObjectHandle createFromTemplate(const std::string&, const kf::net::NetworkIdentity&, const glm::vec3&,
                                             const glm::quat&) override {
        return {++made_};
    }
    void destroyObject(kf::net::ObjectHandle) override {}
    kf::net::CallResult deliverCall(kf::net::ObjectHandle, const std::string& operation,
                                    std::span<const kf::net::WireValue>, const kf::net::CallInfo&) override {
        calls_.push_back(operation);
        return kf::net::CallResult::Delivered;
    }
    bool writeStream(kf::net::ObjectHandle, kf::net::StreamWriter& writer) override {
        if (forgedTicks_ <= 0) return false;
        --forgedTicks_;
        for (const kf::net::WireValue& value : forged_) writer.write(value);
        return true;
    }
    void readStream(kf::net::ObjectHandle, kf::net::StreamReader&, const kf::net::CallInfo&) override {}

private:
    kf::net::NetworkClient client_;
    std::uint64_t made_ = 0;
    std::vector<std::string> calls_;
    std::vector<kf::net::WireValue> forged_;
    int forgedTicks_ = 0;
};

}  // namespace keepfall::duel::test
