/*
 * Translates between a TOML document and GameSettings, driven by one table of section, key and
 * member. Writing and reading both walk that table, and std::visit picks the code for each
 * member's type. Reading first warns about names it does not know, then fills the fields, and
 * leaves a field as it was when its value is missing or refused. The key bindings take a path of
 * their own, because they must be checked against each other and not just one by one.
 */
#include "platform/config/SettingsTable.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <variant>

namespace kf {

namespace {

using Field = std::variant<std::string GameSettings::*, std::uint16_t GameSettings::*, float GameSettings::*>;

// The values a number may take; a value outside them is refused and the default kept.
struct Bounds {
    // Text settings leave both at 0, and their readValue ignores them.
    double min = 0.0, max = 0.0;
};

// The member pointer's type selects the readValue and expectation overloads, so a field of a new
// type needs an alternative in Field and one overload of each.
struct Setting {
    std::string_view section;
    std::string_view key;
    Field field;
    Bounds bounds{};
};

constexpr std::string_view kKeysSection = "keys";

// A row here is enough for a setting to be written, read and known to warnUnknownKeys. A number
// needs its bounds, since the default of 0 to 0 would refuse everything but 0.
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
    {"room", "port", &GameSettings::roomServerPort, {1, std::numeric_limits<std::uint16_t>::max()}},
    {"room", "application_id", &GameSettings::applicationId},
    {"room", "region", &GameSettings::region},
    {"room", "game_version", &GameSettings::gameVersion},
};

bool isKnownSection(std::string_view section)
{
    return section == kKeysSection || std::any_of(std::begin(kSettings), std::end(kSettings),
                                                  [&](const Setting& s) { return s.section == section; });
}

// The pointer leads into the static table of controls, so it stays valid; nullptr for an unknown
// name.
const ControlInfo* controlNamed(std::string_view name)
{
    for (const ControlInfo& c : controls())
        if (c.name == name) return &c;
    return nullptr;
}

bool isKnownKey(std::string_view section, std::string_view key)
{
    if (section == kKeysSection) return controlNamed(key) != nullptr;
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
        // A known section name that holds a plain value, such as room = 5, is reported here too,
        // as there is no table to look into.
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
bool readValue(const toml::node& node, std::string& target, Bounds)
{
    if (auto text = node.value_exact<std::string>()) {
        target = *text;
        return true;
    }
    return false;
}

bool readValue(const toml::node& node, std::uint16_t& target, Bounds bounds)
{
    // value_exact converts nothing, so 7000.0 and "7000" are both refused for a port.
    auto number = node.value_exact<std::int64_t>();
    // The range is checked before the narrowing cast: 70000 would otherwise wrap to 4464 and pass
    // for a valid port.
    if (!number || double(*number) < bounds.min || double(*number) > bounds.max) {
        return false;
    }
    target = static_cast<std::uint16_t>(*number);
    return true;
}

// A whole number is taken for a float too: "scale = 1" means 1.0.
bool readValue(const toml::node& node, float& target, Bounds bounds)
{
    auto number = node.value<double>();
    // Written as a negated range so that NaN, which TOML can express, is refused: it fails both
    // comparisons.
    if (!number || !(*number >= bounds.min && *number <= bounds.max)) {
        return false;
    }
    target = static_cast<float>(*number);
    return true;
}

std::string number(double value)
{
    // to_string gives six decimals, so 65535 comes as 65535.000000, is cut to 65535. and then
    // loses the point. The point also stops the trimming, so the zero of 10 survives.
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// The first argument just selects the overload by the field's type; its value is not used.
std::string expectation(const std::string&, Bounds) { return "a text in quotes"; }
std::string expectation(std::uint16_t, Bounds b) { return "a whole number from " + number(b.min) + " to " + number(b.max); }
std::string expectation(float, Bounds b) { return "a number from " + number(b.min) + " to " + number(b.max); }

// One warning for a binding refused, naming the key it keeps instead.
void refuseBinding(const toml::node& node, const ControlInfo& control, const std::string& why)
{
    spdlog::warn("settings: {}: keys.{}: {}; keeping the default ({})", placeOf(node), control.name, why,
                 keyName(control.defaultKey));
}

// Each binding a key name that is no one else's; a refused one keeps its default.
// A key named for two controls is refused for both (which one was meant is not
// known), and again for any binding whose key a default taken back then needs.
void readKeyBindings(const toml::table& document, KeyBindings& bindings)
{
    const toml::table* section = document[kKeysSection].as_table();
    if (section == nullptr) {
        return;
    }
    // Starts from the defaults, so a control the file does not name has its default key and takes
    // part in the clash check below.
    KeyBindings read;
    // The node a control's key was read from, or null while the control has its default. A null
    // entry is never refused, which leaves the default in place.
    std::array<const toml::node*, kControlCount> fromFile{};
    for (const ControlInfo& c : controls()) {
        const toml::node* node = section->get(c.name);
        if (node == nullptr) {
            continue;
        }
        const auto text = node->value_exact<std::string>();
        const std::optional<Key> key = text ? keyFromName(*text) : std::nullopt;
        if (!text) {
            refuseBinding(*node, c, "must be a key name in quotes");
        } else if (!key) {
            refuseBinding(*node, c, "no key is called \"" + *text + "\"");
        } else if (auto kept = keptKey(*key)) {
            refuseBinding(*node, c, kept->substr(0, kept->size() - 1));  // a sentence of its own: its full stop off
        } else {
            // Uses set and not rebind, because clashes can be judged only once every control is
            // read: pan_left on d and pan_right on a is a valid swap, though the first alone would
            // clash with a default.
            read.set(c.control, *key);
            fromFile[std::size_t(c.control)] = node;
        }
    }
    // Repeats until a round refuses nothing, as a restored default may clash anew. With pan_left
    // and pan_right both on space and selection_mode on a, round one returns the pans to a and d,
    // round two finds selection_mode on the a of pan_left and returns it to space, and round three
    // ends the loop. Each refusal clears an entry of fromFile, so the rounds must run out.
    for (bool refused = true; refused;) {
        refused = false;
        // Changes go into a copy while the comparisons read the old round; otherwise the first of
        // two clashing controls would move away and the second would keep the key.
        KeyBindings settled = read;
        for (const ControlInfo& c : controls()) {
            const toml::node* node = fromFile[std::size_t(c.control)];
            const Key key = read.key(c.control);
            const auto other = std::find_if(controls().begin(), controls().end(), [&](const ControlInfo& o) {
                return o.control != c.control && read.key(o.control) == key;
            });
            if (node == nullptr || other == controls().end()) {
                continue;
            }
            refuseBinding(*node, c, std::string(keyName(key)) + " is the key of " + std::string(other->name) + " too");
            settled.set(c.control, c.defaultKey);
            fromFile[std::size_t(c.control)] = nullptr;
            refused = true;
        }
        read = settled;
    }
    bindings = read;
}

} // namespace

toml::table settingsToToml(const GameSettings& settings)
{
    toml::table document;
    for (const Setting& s : kSettings) {
        // A section is made at its first row, so the lookup below cannot give null.
        if (!document.contains(s.section)) {
            document.insert(s.section, toml::table{});
        }
        toml::table* section = document[s.section].as_table();
        std::visit([&](auto member) { section->insert_or_assign(s.key, settings.*member); }, s.field);
    }
    toml::table keys;
    // Keys are stored under the names from keyName, the spelling that keyFromName is given when
    // the file is read.
    for (const ControlInfo& c : controls()) keys.insert(c.name, std::string(keyName(settings.keys.key(c.control))));
    document.insert(kKeysSection, std::move(keys));
    return document;
}

void applySettings(const toml::table& document, GameSettings& settings)
{
    warnUnknownKeys(document);
    for (const Setting& s : kSettings) {
        // A missing section or key gives an empty view and so a null node; the field then keeps
        // what the caller put there.
        const toml::node* node = document[s.section][s.key].node();
        if (node == nullptr) {
            continue;
        }
        std::visit([&](auto member) {
            if (!readValue(*node, settings.*member, s.bounds)) {
                spdlog::warn("settings: {}: {}.{} must be {}; keeping the default", placeOf(*node),
                             s.section, s.key, expectation(settings.*member, s.bounds));
            }
        }, s.field);
    }
    readKeyBindings(document, settings.keys);
}

} // namespace kf
