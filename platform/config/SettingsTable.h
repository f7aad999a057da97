#pragma once

#include "platform/config/GameSettings.h"

#include <toml++/toml.h>

namespace kf {

// The settings as a TOML document, one [section] per service.
toml::table settingsToToml(const GameSettings& settings);

// Takes every known, well-formed value from `document` into `settings`. Unknown keys and
// values of the wrong type or range are logged as warnings (with their line) and skipped.
void applySettings(const toml::table& document, GameSettings& settings);

} // namespace kf
