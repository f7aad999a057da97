#pragma once
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

namespace kf::test {

// Collects what one named log writes while it lives (and only there), then
// gives the log its sinks and level back.
class LoggerCapture {
public:
    explicit LoggerCapture(spdlog::logger& log) : log_(log), sinks_(log.sinks()), level_(log.level()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(lines_);
        sink->set_pattern("%l %v");
        log_.sinks() = {sink};
        log_.set_level(spdlog::level::trace);
    }
    ~LoggerCapture() {
        log_.sinks() = sinks_;
        log_.set_level(level_);
    }
    LoggerCapture(const LoggerCapture&) = delete;
    LoggerCapture& operator=(const LoggerCapture&) = delete;

    std::string text() const { return lines_.str(); }
    // The lines that hold `part`.
    std::vector<std::string> linesWith(std::string_view part) const {
        std::vector<std::string> found;
        std::istringstream in(lines_.str());
        for (std::string line; std::getline(in, line);) {
            if (line.find(part) != std::string::npos) found.push_back(line);
        }
        return found;
    }

private:
    spdlog::logger& log_;
    std::vector<spdlog::sink_ptr> sinks_;
    spdlog::level::level_enum level_;
    std::ostringstream lines_;
};

}  // namespace kf::test
