/*
 * Translates between GameSettings and a TOML document through one table that ties a section and
 * key to a member. Writing, reading and the check for unknown keys all walk that table, so a new
 * setting needs a row here and a member in GameSettings. Reading is forgiving: a missing key is
 * passed over silently, and a bad value is logged and leaves the member as it was.
 */
#include "platform/config/SettingsTable.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <variant>

namespace kf {

namespace {

using Field = std::variant<std::string GameSettings::*, std::uint16_t GameSettings::*>;

// The field is a pointer to member, to either a text or a 16-bit number, and its type selects the
// readValue and expectation overloads. A new member type needs an alternative in Field and an
// overload of both.
struct Setting {
    std::string_view section;
    std::string_view key;
    Field field;
};

// Renaming a key here makes a file that uses the old name fall back to the default for it, with a
// warning.
const Setting kSettings[] = {
    {"links", "store_page", &GameSettings::storePageUrl},
    {"links", "more_games", &GameSettings::moreGamesUrl},
    {"links", "more_games_quit", &GameSettings::moreGamesQuitUrl},
    {"links", "privacy_policy", &GameSettings::privacyPolicyUrl},
    {"share", "subject", &GameSettings::shareSubject},
    {"share", "body", &GameSettings::shareBody},
    {"ads", "video_game_id", &GameSettings::videoGameId},
    {"ads", "video_placement", &GameSettings::videoPlacement},
    {"ads", "banner_unit_id", &GameSettings::bannerUnitId},
    {"ads", "interstitial_unit_id", &GameSettings::interstitialUnitId},
    {"room", "host", &GameSettings::roomServerHost},
    {"room", "port", &GameSettings::roomServerPort},
    {"room", "application_id", &GameSettings::applicationId},
    {"room", "region", &GameSettings::region},
    {"room", "game_version", &GameSettings::gameVersion},
};

bool isKnownSection(std::string_view section)
{
    return std::any_of(std::begin(kSettings), std::end(kSettings),
                       [&](const Setting& s) { return s.section == section; });
}

bool isKnownKey(std::string_view section, std::string_view key)
{
    return std::any_of(std::begin(kSettings), std::end(kSettings),
                       [&](const Setting& s) { return s.section == section && s.key == key; });
}

// "keepfall.toml:12", for pointing the player at the line to fix.
std::string placeOf(const toml::node& node)
{
    const toml::source_region& source = node.source();
    return (source.path ? *source.path : std::string("settings")) + ":" + std::to_string(source.begin.line);
}

void warnUnknownKeys(const toml::table& document)
{
    for (const auto& [section, node] : document) {
        const toml::table* table = node.as_table();
        // A known section name that holds a plain value, such as links = 3, is warned about as
        // well, since it has no keys to walk.
        if (!isKnownSection(section.str()) || table == nullptr) {
            spdlog::warn("settings: {}: unknown setting \"{}\" ignored", placeOf(node), section.str());
            continue;
        }
        for (const auto& [key, value] : *table) {
            if (!isKnownKey(section.str(), key.str())) {
                spdlog::warn("settings: {}: unknown setting \"{}.{}\" ignored", placeOf(value),
                             section.str(), key.str());
            }
        }
    }
}

// Reads one value; false when it has the wrong type or range.
bool readValue(const toml::node& node, std::string& target)
{
    // value_exact converts nothing: game_version = 1 without quotes is refused.
    if (auto text = node.value_exact<std::string>()) {
        target = *text;
        return true;
    }
    return false;
}

bool readValue(const toml::node& node, std::uint16_t& target)
{
    auto number = node.value_exact<std::int64_t>();
    // Tested as 64 bits before narrowing: 65537 would otherwise become 1.
    if (!number || *number < 1 || *number > std::numeric_limits<std::uint16_t>::max()) {
        return false;
    }
    target = static_cast<std::uint16_t>(*number);
    return true;
}

// The argument only selects the overload; its value is not used.
constexpr const char* expectation(const std::string&) { return "a text in quotes"; }
constexpr const char* expectation(std::uint16_t) { return "a whole number from 1 to 65535"; }

} // namespace

toml::table settingsToToml(const GameSettings& settings)
{
    toml::table document;
    for (const Setting& s : kSettings) {
        // Several rows share a section, so its table is made at the first of them.
        if (!document.contains(s.section)) {
            document.insert(s.section, toml::table{});
        }
        toml::table* section = document[s.section].as_table();
        std::visit([&](auto member) { section->insert_or_assign(s.key, settings.*member); }, s.field);
    }
    return document;
}

void applySettings(const toml::table& document, GameSettings& settings)
{
    warnUnknownKeys(document);
    for (const Setting& s : kSettings) {
        // Looking up a key in an absent section yields an empty view, so node is null whether the
        // section or just the key is missing.
        const toml::node* node = document[s.section][s.key].node();
        if (node == nullptr) {
            continue;
        }
        std::visit([&](auto member) {
            if (!readValue(*node, settings.*member)) {
                spdlog::warn("settings: {}: {}.{} must be {}; keeping the default", placeOf(*node),
                             s.section, s.key, expectation(settings.*member));
            }
        }, s.field);
    }
}

} // namespace kf
