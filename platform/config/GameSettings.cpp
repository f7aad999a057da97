/*
 * Loads the player's settings from the file in the data folder and writes changed keys back to it.
 * Loading starts from an object holding the defaults, so an absent or unparsable file still gives
 * usable settings. applySettings and settingsToToml translate between TOML and the fields, while
 * writeWholeFile and setTomlValues do the writing. A failed parse or write is logged and the run
 * goes on.
 */
#include "platform/config/GameSettings.h"

#include "platform/config/SettingsFile.h"
#include "platform/config/SettingsTable.h"

#include <spdlog/spdlog.h>

#include <sstream>
#include <system_error>

namespace kf {

namespace {

void writeDefaults(const GameSettings& settings)
{
    const std::filesystem::path file = settings.file();
    std::ostringstream text;
    text << "# Keepfall settings. Delete this file to get the defaults back.\n\n" << settingsToToml(settings) << '\n';
    // The result is an error code, so true here means the write failed.
    if (writeWholeFile(file, text.str())) {
        spdlog::warn("settings: cannot write the defaults to {}; using them for this run", file.string());
        return;
    }
    spdlog::info("settings: wrote the defaults to {}", file.string());
}

} // namespace

GameSettings GameSettings::load(const std::filesystem::path& dataDir)
{
    GameSettings settings;
    settings.dataDir = dataDir;
    const std::filesystem::path file = settings.file();

    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        writeDefaults(settings);
        return settings;
    }
    try {
        // Parsing finishes before applySettings is entered, so a parse error leaves the settings
        // at their defaults and not half filled.
        applySettings(toml::parse_file(file.string()), settings);
        spdlog::info("settings: {}", file.string());
    } catch (const toml::parse_error& failure) {
        spdlog::error("settings: {} cannot be read (line {}: {}); using the defaults and leaving the file as it is",
                      file.string(), failure.source().begin.line, failure.description());
    }
    return settings;
}

std::optional<std::string> GameSettings::saveKeys() const
{
    // Settings made in the program (tests, a bot with its store in memory) come from no file.
    if (dataDir.empty()) {
        return "Settings are kept for this run only.";
    }
    std::vector<std::pair<std::string, std::string>> values;
    for (const ControlInfo& c : controls()) {
        // setTomlValues wants each value already in TOML, so the quotes are part of the string:
        // the space key goes in as "space", quotes included.
        std::string quoted(1, '"');
        quoted.append(keyName(keys.key(c.control))).push_back('"');
        values.emplace_back(c.name, std::move(quoted));
    }
    auto failed = setTomlValues(file(), "keys", values);
    if (failed) {
        spdlog::warn("settings: the keys were not saved: {}", *failed);
    }
    return failed;
}

} // namespace kf
