#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include "platform/net/NetLog.h"

namespace kf::test {

// Collects what the room service client logs while it lives (and only there),
// then gives the log its sinks and level back.
class NetLogCapture {
public:
    NetLogCapture() : sinks_(net::netLog().sinks()), level_(net::netLog().level()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(lines_);
        sink->set_pattern("%l %v");
        net::netLog().sinks() = {sink};
        net::netLog().set_level(spdlog::level::trace);
    }
    ~NetLogCapture() {
        net::netLog().sinks() = sinks_;
        net::netLog().set_level(level_);
    }
    NetLogCapture(const NetLogCapture&) = delete;
    NetLogCapture& operator=(const NetLogCapture&) = delete;

    std::string text() const { return lines_.str(); }

private:
    std::vector<spdlog::sink_ptr> sinks_;
    spdlog::level::level_enum level_;
    std::ostringstream lines_;
};

}  // namespace kf::test
