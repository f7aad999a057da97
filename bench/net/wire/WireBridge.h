#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/net/SceneBridge.h"

namespace kf::bench {

// What the master last wrote on each object's stream: the client's bridge reads
// each packet by those types and measures how far the values it got lie from them.
struct WrittenStreams {
    std::map<net::NetworkId, std::vector<proto::WireValue>> last;
    std::vector<std::pair<net::NetworkId, std::vector<proto::WireValue>>> thisTick;
};

struct ReadFigures {
    std::uint64_t entries = 0;
    std::uint64_t wrong = 0;  // another type, an inexact float, or past a tolerance
    double worstMetres = 0.0;
    double worstDegrees = 0.0;
};

// The engine side for the bench: objects are network ids and nothing else.
class WireBridge final : public net::SceneBridge {
public:
    using StreamSource = std::function<std::optional<std::vector<proto::WireValue>>(net::NetworkId)>;

    explicit WireBridge(WrittenStreams& written) : written_(written) {}

    // On the master: what each of its objects streams.
    void setSource(StreamSource source) { source_ = std::move(source); }
    const ReadFigures& figures() const { return figures_; }

    void loadScene(const std::string&) override {}
    bool isLoading() const override { return false; }
    net::ObjectHandle createFromTemplate(const std::string& templateName, const net::NetworkIdentity& identity,
                                         const glm::vec3& position, const glm::quat& rotation) override;
    void destroyObject(net::ObjectHandle object) override { ids_.erase(object.value); }
    net::CallResult deliverCall(net::ObjectHandle, const std::string&, std::span<const proto::WireValue>,
                                const net::CallInfo&) override {
        return net::CallResult::Delivered;
    }
    bool writeStream(net::ObjectHandle object, net::StreamWriter& writer) override;
    void readStream(net::ObjectHandle object, net::StreamReader& reader, const net::CallInfo& info) override;

private:
    bool matches(const proto::WireValue& got, const proto::WireValue& written);

    WrittenStreams& written_;
    StreamSource source_;
    std::map<std::uint64_t, net::NetworkId> ids_;
    std::uint64_t nextHandle_ = 1;
    ReadFigures figures_;
};

}  // namespace kf::bench
