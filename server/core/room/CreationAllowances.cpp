/*
 * Checks object creation against a room's policy and keeps the live counts the check depends on. A
 * template's position in allowed_ is also its position in each owner's count vector, so that list
 * must not change on its own once counting has begun. Checking and counting are separate steps:
 * ask refusal first, then report the creation.
 */
#include "server/core/room/CreationAllowances.h"

#include <algorithm>

namespace kf::server {

CreationAllowances::CreationAllowances(const proto::CreationPolicy& policy) : restricted_(policy.restricted) {
    for (const auto& allowance : policy.allowed) {
        allowed_.push_back({std::string(allowance.templateName), allowance.liveCopies});
    }
}

std::optional<proto::CreationRefusal> CreationAllowances::refusal(std::int32_t owner,
                                                                  std::string_view templateName) const {
    if (!restricted_) return std::nullopt;
    const auto index = find(templateName);
    if (!index) return proto::CreationRefusal::TemplateNotAllowed;
    const auto counts = live_.find(owner);
    // An owner with no entry has created nothing that counts. With liveCopies 2, held values 0 and
    // 1 pass and 2 is refused.
    const std::uint16_t held = counts == live_.end() ? 0 : counts->second[*index];
    if (held >= allowed_[*index].liveCopies) return proto::CreationRefusal::NoCopyLeft;
    return std::nullopt;
}

void CreationAllowances::created(std::int32_t owner, std::string_view templateName) {
    const auto index = find(templateName);
    if (!index) return;
    auto& counts = live_[owner];
    // A new owner's vector is empty; this gives it a zero for each allowed template, which lets
    // the other methods index it unchecked. For a known owner it changes nothing.
    counts.resize(allowed_.size(), 0);
    ++counts[*index];
}

void CreationAllowances::removed(std::int32_t owner, std::string_view templateName) {
    const auto index = find(templateName);
    const auto counts = live_.find(owner);
    // Stopping at zero keeps the unsigned count from wrapping round to 65535, which would refuse
    // the owner every further copy.
    if (!index || counts == live_.end() || counts->second[*index] == 0) return;
    --counts->second[*index];
}

std::optional<std::size_t> CreationAllowances::find(std::string_view templateName) const {
    const auto it = std::find_if(allowed_.begin(), allowed_.end(),
                                 [&](const Allowance& a) { return a.templateName == templateName; });
    if (it == allowed_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - allowed_.begin());
}

}  // namespace kf::server
