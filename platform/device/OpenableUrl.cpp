/*
 * Decides whether an address may go to the system, by a chain of checks that stops at the first
 * failure. Length and characters come first, then the scheme before the first colon, then what
 * follows that colon. Nothing is decoded or rewritten: the address is accepted or refused exactly
 * as given.
 */
#include "platform/device/OpenableUrl.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>

namespace kf {

namespace {

constexpr std::size_t kMaxLength = 2048;
constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};

bool isUrlCharacter(char c)
{
    // The character functions are undefined for negative values, which a plain char can hold for
    // bytes above 127.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0) {
        return true;
    }
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool hasOnlyUrlCharacters(std::string_view address)
{
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (!isUrlCharacter(address[i])) {
            return false;
        }
        // An escape needs two more characters: in "a%2" the sign is at 1 and 1 + 2 reaches the
        // size 3, so it is refused before reading past the end.
        if (address[i] == '%' &&
            (i + 2 >= address.size() || !isHexDigit(address[i + 1]) || !isHexDigit(address[i + 2]))) {
            return false;
        }
    }
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // With both ends given, different lengths compare unequal, so "http" does not match "https".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool hasOpenableScheme(std::string_view address)
{
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = address.substr(0, colon);
    return std::any_of(kSchemes.begin(), kSchemes.end(),
                       [&](std::string_view known) { return equalsIgnoringCase(scheme, known); });
}

// "scheme://" followed by a host (web) or a store path: something that is not a separator.
bool hasAuthority(std::string_view address)
{
    // The colon is known to exist, because isOpenableUrl runs hasOpenableScheme first.
    const std::size_t colon = address.find(':');
    const std::string_view rest = address.substr(colon + 1);
    return rest.size() > 2 && rest.starts_with("//") && std::string_view("/?#").find(rest[2]) == std::string_view::npos;
}

} // namespace

bool isOpenableUrl(std::string_view address)
{
    return !address.empty() && address.size() <= kMaxLength && hasOnlyUrlCharacters(address) &&
           hasOpenableScheme(address) && hasAuthority(address);
}

} // namespace kf
