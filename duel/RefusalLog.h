#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <spdlog/spdlog.h>

#include "link/CountedLog.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

// The requests one engine has refused, counted per kind ("ClientSpawn/half",
// "creation", ...). A kind's log line is written at most once a second of game
// time, with the kind's count so far: a flood of forged requests costs a count,
// never a line each.
class RefusalLog {
public:
    explicit RefusalLog(const kf::Engine& engine) : engine_(engine) {}

    // The engine's, made on first use.
    static RefusalLog& of(kf::Engine& engine);

    // Counts one refusal of `kind`; the message is formatted only when its line is due.
    template <typename... Args>
    void refuse(std::string_view kind, spdlog::format_string_t<Args...> format, Args&&... args) {
        kinds_.warn(*spdlog::default_logger_raw(), kind, now(), format, std::forward<Args>(args)...);
    }

    std::int64_t count(std::string_view kind) const { return kinds_.count(kind); }
    // Every kind refused so far and its count.
    std::map<std::string, std::int64_t> counts() const { return kinds_.counts(); }

private:
    double now() const;

    const kf::Engine& engine_;
    kf::link::CountedLog kinds_{"refused"};
};

}  // namespace keepfall::duel
