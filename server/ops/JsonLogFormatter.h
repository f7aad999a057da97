#pragma once
#include <memory>

#include <spdlog/formatter.h>

namespace kf::server {

// One JSON object a line, for log collectors: time (UTC, ISO 8601 with
// milliseconds), level, logger and message.
class JsonLogFormatter final : public spdlog::formatter {
public:
    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& out) override;
    std::unique_ptr<spdlog::formatter> clone() const override;
};

}  // namespace kf::server
