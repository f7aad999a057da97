/*
 * Loads the player's settings by laying the file's values over the built-in defaults. With no
 * file, it tries to write one from the defaults and returns them, whether or not the write worked.
 * A file that can't be parsed leaves the defaults in place, since values are applied only after
 * the whole document has been read.
 */
#include "platform/config/GameSettings.h"

#include "platform/config/SettingsTable.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <system_error>

namespace kf {

namespace {

// Written through a temporary file, so a killed first run never leaves half a settings file.
void writeDefaults(const GameSettings& settings)
{
    const std::filesystem::path file = settings.file();
    std::filesystem::path partial = file;
    partial += ".partial";
    std::error_code error;
    std::filesystem::create_directories(settings.dataDir, error);
    {
        std::ofstream out(partial, std::ios::trunc);
        out << "# Keepfall settings. Delete this file to get the defaults back.\n\n"
            << settingsToToml(settings) << '\n';
        // Closed by hand before the test, so that a failure while flushing the last bytes shows in
        // the stream state.
        out.close();
        if (!out) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        std::filesystem::rename(partial, file, error);
    }
    if (error) {
        // The outcome of the removal is ignored: error is not read again.
        std::filesystem::remove(partial, error);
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
        applySettings(toml::parse_file(file.string()), settings);
        spdlog::info("settings: {}", file.string());
    } catch (const toml::parse_error& failure) {
        spdlog::error("settings: {} cannot be read (line {}: {}); using the defaults and leaving the file as it is",
                      file.string(), failure.source().begin.line, failure.description());
    }
    return settings;
}

} // namespace kf
