/*
 * Recognises exactly two spellings of the local machine, compared case-sensitively.
 */
#include "platform/net/ConnectionSettings.h"

namespace kf::net {

bool isLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

}  // namespace kf::net
