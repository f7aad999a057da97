#pragma once
#include <memory>

#include <spdlog/logger.h>

namespace kf {

// The program's log of that name, made on first use on standard error (so that a
// program's standard output holds only its results) unless the program registered
// its own under that name before.
std::shared_ptr<spdlog::logger> namedLog(const char* name);

}  // namespace kf
