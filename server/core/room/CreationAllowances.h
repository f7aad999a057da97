#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/ClientMessages.h"
#include "protocol/ServerMessages.h"

namespace kf::server {

// A room's creation policy as its creator declared it, and the live objects of the
// allowed templates each player holds. Copies are counted while they live: a removed
// object (or its owner's departure) frees its place, as the room no longer holds it.
class CreationAllowances {
public:
    // Open: anyone may create anything.
    CreationAllowances() = default;
    explicit CreationAllowances(const proto::CreationPolicy& policy);

    // Why `owner` may not create one more object of the template, or nothing when it may.
    std::optional<proto::CreationRefusal> refusal(std::int32_t owner, std::string_view templateName) const;
    void created(std::int32_t owner, std::string_view templateName);
    void removed(std::int32_t owner, std::string_view templateName);
    void ownerLeft(std::int32_t owner) { live_.erase(owner); }

private:
    struct Allowance {
        std::string templateName;
        std::uint8_t liveCopies = 0;
    };
    // The allowance's place in allowed_, or nothing for a template not listed.
    std::optional<std::size_t> find(std::string_view templateName) const;

    bool restricted_ = false;
    std::vector<Allowance> allowed_;
    // Per owner, its live copies of each allowed template, in allowed_'s order.
    std::unordered_map<std::int32_t, std::vector<std::uint16_t>> live_;
};

}  // namespace kf::server
