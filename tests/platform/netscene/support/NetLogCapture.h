#pragma once
#include "platform/net/NetLog.h"
#include "tests/support/LoggerCapture.h"

namespace kf::test {

// Collects what the room service client logs while it lives.
class NetLogCapture : public LoggerCapture {
public:
    NetLogCapture() : LoggerCapture(net::netLog()) {}
};

}  // namespace kf::test
