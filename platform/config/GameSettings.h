#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/config/KeyBindings.h"
#include "protocol/ProtocolLimits.h"

namespace kf {

inline constexpr const char* kDefaultStorePageUrl = "https://example.com/keepfall";

// What the player's machine may change without a rebuild: link addresses, the share text,
// the advertising ids, the room service and the keys of the desktop controls. Kept in
// keepfall.toml beside the store; the command line overrides fields directly after loading.
struct GameSettings {
    static constexpr const char* kFileName = "keepfall.toml";

    // Menu links: rate the game, more games (main-menu and quit-panel forms), privacy policy.
    std::string storePageUrl = kDefaultStorePageUrl;
    std::string moreGamesUrl = "https://example.com/games";
    std::string moreGamesQuitUrl = "https://example.com/games?from=quit";
    std::string privacyPolicyUrl = "https://example.com/keepfall/privacy";
    // The text the main menu's share button sends.
    std::string shareSubject = "Subject text";
    std::string shareBody = kDefaultStorePageUrl;

    // Advertising services.
    std::string videoGameId = "0000000";
    std::string videoPlacement = "video";
    std::string bannerUnitId = "keepfall-banner-test";
    std::string interstitialUnitId = "keepfall-interstitial-test";

    // The duel's room service.
    std::string roomServerHost = "127.0.0.1";
    std::uint16_t roomServerPort = proto::kDefaultServerPort;  // the room server's own default
    std::string applicationId = "keepfall-local";
    std::string region = "local";
    std::string gameVersion = "1";

    // The desktop controls' keys, [keys]; the settings panel changes them.
    KeyBindings keys;

    // Where the store and the settings file live. It locates the file, so it is not in it.
    std::filesystem::path dataDir;

    std::filesystem::path file() const { return dataDir / kFileName; }
    bool operator==(const GameSettings&) const = default;

    // Reads keepfall.toml in `dataDir`, or writes it with the defaults when it is absent.
    // Unknown keys and bad values are logged and skipped; a file that cannot be parsed is
    // reported, left untouched, and the defaults are used.
    static GameSettings load(const std::filesystem::path& dataDir);

    // Writes `keys` into the file's [keys], changing nothing else in it (comments, other
    // values, even ones it refused). Why it could not, in the player's words; nothing when saved.
    std::optional<std::string> saveKeys() const;
};

} // namespace kf
