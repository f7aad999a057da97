#pragma once

#include <string_view>

namespace kf {

// Whether an address may be handed to the system to open: an http, https or market (app
// store) link, written with URL characters only (no spaces, quotes, control or raw
// non-ASCII bytes; '%' escapes well formed) and at most 2048 characters long.
bool isOpenableUrl(std::string_view address);

} // namespace kf
