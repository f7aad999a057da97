#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <spdlog/logger.h>

namespace kf::link {

// Events of one kind ("call/no object", "Instantiate/range", ...) counted, with
// the kind's line due at most once a second of the owner's clock and carrying
// the count so far: a flood from a peer costs a count, never a line each. Kinds
// must come from a fixed set in the code, never from what a peer sent, so the
// table stays small.
class CountedLog {
public:
    // `what` names what happened to each event in the lines: "refused", "dropped".
    explicit CountedLog(std::string what) : what_(std::move(what)) {}

    // Counts one event of `kind` at `now` (seconds); the message is formatted
    // only when its line is due, then written to `log` at warning level.
    template <typename... Args>
    void warn(spdlog::logger& log, std::string_view kind, double now, spdlog::format_string_t<Args...> format,
              Args&&... args) {
        const std::int64_t count = counted(kind, now);
        if (count == 0) return;
        log.warn("{} [{}: {} {}]", spdlog::fmt_lib::format(format, std::forward<Args>(args)...), kind, count, what_);
    }

    // Counts one event of `kind` at `now`: the kind's count so far when its line is due, else 0.
    std::int64_t counted(std::string_view kind, double now);

    std::int64_t count(std::string_view kind) const;
    // Every kind seen so far and its count.
    std::map<std::string, std::int64_t> counts() const;

private:
    struct Kind {
        std::int64_t count = 0;
        double loggedAt = 0.0;
        bool logged = false;
    };

    std::string what_;
    std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace kf::link
