/*
 * Keeps a running count for each kind of event and decides when that kind may write another line;
 * a non-zero result from counted() is the caller's cue to write it.
 */
#include "link/CountedLog.h"

namespace kf::link {

namespace {
constexpr double kLineEvery = 1.0;  // seconds between two lines of one kind
}  // namespace

std::int64_t CountedLog::counted(std::string_view kind, double now) {
    auto found = kinds_.find(kind);
    if (found == kinds_.end()) found = kinds_.emplace(std::string(kind), Kind{}).first;
    Kind& k = found->second;
    k.count += 1;
    // Events at 0.0, 0.4 and 1.0 return 1, 0 and 3: the silent one still shows in the next line's
    // count.
    if (k.logged && now - k.loggedAt < kLineEvery) return 0;
    k.logged = true;
    k.loggedAt = now;
    return k.count;
}

std::int64_t CountedLog::count(std::string_view kind) const {
    const auto found = kinds_.find(kind);
    return found == kinds_.end() ? 0 : found->second.count;
}

std::map<std::string, std::int64_t> CountedLog::counts() const {
    std::map<std::string, std::int64_t> out;
    for (const auto& [kind, k] : kinds_) out.emplace(kind, k.count);
    return out;
}

}  // namespace kf::link
