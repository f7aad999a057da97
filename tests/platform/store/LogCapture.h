/*
 * Redirects spdlog's default logger into a string so that tests can check what the code under test
 * logs.
 */
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace kf::test {

// Collects what the default logger writes while it lives, then restores the old logger.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger())
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(lines_);
        sink->set_pattern("%l %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        // Trace lets every level through.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return lines_.str(); }

private:
    std::shared_ptr<spdlog::logger> previous_;
    // The sink writes into this stream by reference; the destructor's body restores the old logger
    // before the members are destroyed.
    std::ostringstream lines_;
};

} // namespace kf::test
