#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kf {

// Starting helper programs (xdg-open, clipboard tools). A program is found on PATH and gets
// its arguments as an array: no shell ever sees them. Its standard output and error go to
// /dev/null, so a long-lived helper cannot hold the game's terminal or log pipe open.

// Starts the program and returns at once with its process id; nothing when it cannot start.
std::optional<pid_t> startProgram(const std::vector<std::string>& argv);

// Runs the program with `input` on its standard input, waits for it and returns its exit
// status; nothing when it cannot start. A program that exits without reading its input is
// not an error for the game.
std::optional<int> runProgramWithInput(const std::vector<std::string>& argv, std::string_view input);

// Collects the exit status of every listed program that has ended, removing it from the list.
void reapEnded(std::vector<pid_t>& running);

} // namespace kf
