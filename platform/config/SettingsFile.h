#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kf {

// Writes `text` to `file` through a temporary file beside it, so a killed run
// never leaves half a settings file.
std::error_code writeWholeFile(const std::filesystem::path& file, const std::string& text);

// Sets `key = value` (each value already in TOML, e.g. "\"space\"") in the table
// `section` of the TOML file, editing only those lines: a key the file has is
// rewritten on its own line, a new one goes after the table's last line (a new
// table at the end when there is none). Everything else stays as the player
// wrote it. The reason when the file cannot be read or written; nothing when done.
std::optional<std::string> setTomlValues(const std::filesystem::path& file, std::string_view section,
                                         const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace kf
