#include "duel/RefusalLog.h"

#include <memory>

#include "platform/core/Engine.h"

namespace keepfall::duel {

namespace {
constexpr double kLineEvery = 1.0;  // seconds of game time between two lines of one kind
}  // namespace

RefusalLog& RefusalLog::of(kf::Engine& engine) {
    if (RefusalLog* log = engine.service<RefusalLog>()) return *log;
    auto log = std::make_shared<RefusalLog>(engine);
    RefusalLog& ref = *log;
    engine.provide<RefusalLog>(std::move(log));
    return ref;
}

std::int64_t RefusalLog::counted(std::string_view kind) {
    auto found = kinds_.find(kind);
    if (found == kinds_.end()) found = kinds_.emplace(std::string(kind), Kind{}).first;
    Kind& k = found->second;
    k.count += 1;
    const double now = engine_.clock().time();
    if (k.logged && now - k.loggedAt < kLineEvery) return 0;
    k.logged = true;
    k.loggedAt = now;
    return k.count;
}

std::int64_t RefusalLog::count(std::string_view kind) const {
    const auto found = kinds_.find(kind);
    return found == kinds_.end() ? 0 : found->second.count;
}

std::map<std::string, std::int64_t> RefusalLog::counts() const {
    std::map<std::string, std::int64_t> out;
    for (const auto& [kind, k] : kinds_) out.emplace(kind, k.count);
    return out;
}

}  // namespace keepfall::duel
