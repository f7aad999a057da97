#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <spdlog/spdlog.h>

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
        const std::int64_t count = counted(kind);
        if (count == 0) return;
        spdlog::warn("{} [{}: {} refused]", spdlog::fmt_lib::format(format, std::forward<Args>(args)...), kind, count);
    }

    std::int64_t count(std::string_view kind) const;
    // Every kind refused so far and its count.
    std::map<std::string, std::int64_t> counts() const;

private:
    struct Kind {
        std::int64_t count = 0;
        double loggedAt = 0.0;
        bool logged = false;
    };
    // The kind's count after this refusal when its line is due, else 0.
    std::int64_t counted(std::string_view kind);

    const kf::Engine& engine_;
    std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace keepfall::duel
