/*
 * Writes each log message as a JSON object on a line of its own.
 */
#include "server/ops/JsonLogFormatter.h"

#include <chrono>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/chrono.h>
#include <spdlog/fmt/fmt.h>

namespace kf::server {

void JsonLogFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& out) {
    using namespace std::chrono;
    // The part below a second: 1500 ms since the epoch leaves 500, and a 7 is padded to 007.
    const auto millis = duration_cast<milliseconds>(message.time.time_since_epoch()) % 1000;
    const std::time_t seconds = system_clock::to_time_t(message.time);
    const nlohmann::json line = {
        {"time", fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(seconds), millis.count())},
        {"level", std::string(spdlog::level::to_string_view(message.level).data(),
                              spdlog::level::to_string_view(message.level).size())},
        {"logger", std::string(message.logger_name.data(), message.logger_name.size())},
        {"message", std::string(message.payload.data(), message.payload.size())},
    };
    // Dumping without indentation escapes newlines inside the message, so one entry stays one
    // line. Bytes that are not UTF-8 are replaced, where the default would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out.append(text.data(), text.data() + text.size());
    out.push_back('\n');
}

// The formatter holds no state, so a fresh one serves as the copy.
std::unique_ptr<spdlog::formatter> JsonLogFormatter::clone() const { return std::make_unique<JsonLogFormatter>(); }

}  // namespace kf::server
