/*
 * Registers the operator's command-line options and turns their text into endpoints. The checks
 * run while CLI11 parses, so metricsEndpoint() and reachedAt(), called afterwards, can split text
 * whose form was already tested. Only --public-address has no check: text whose port cannot be
 * read is taken whole as a host.
 */
#include "server/app/OperatorOptions.h"

#include <charconv>

#include "server/fleet/FleetUrl.h"

namespace kf::server {

namespace {

// HOST:PORT, or HOST alone (port 0), split at the last colon.
std::pair<std::string, std::uint16_t> hostAndPort(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return {text, 0};
    unsigned port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(begin, end, port);
    // The number must fill the rest of the text and fit 16 bits. Otherwise the whole text comes
    // back as the host: "host:80x" gives {"host:80x", 0}, not a host with port 80.
    if (parsed.ec != std::errc{} || parsed.ptr != end || port > 65535) return {text, 0};
    return {text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

bool isPortNumber(const std::string& text) {
    unsigned port = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), port);
    return parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size() && port <= 65535;
}

}  // namespace

std::optional<std::pair<std::string, std::uint16_t>> OperatorOptions::metricsEndpoint() const {
    if (metrics.empty()) return std::nullopt;
    // Must come before the general split, which would take "9100" for a host. The added colon
    // makes it ":9100", and only the port of the result is used.
    if (isPortNumber(metrics)) return std::pair{std::string("127.0.0.1"), hostAndPort(":" + metrics).second};
    return hostAndPort(metrics);
}

ServerAddress OperatorOptions::reachedAt(const std::string& bindAddress, std::uint16_t boundPort) const {
    if (publicAddress.empty()) return {bindAddress, boundPort};
    auto [host, port] = hostAndPort(publicAddress);
    // Port 0 stands for "not given", so "play.example" on a server bound to 7777 is reached at
    // play.example:7777.
    return {host, port == 0 ? boundPort : port};
}

void addOperatorOptions(CLI::App& app, OperatorOptions& options) {
    app.add_option("--metrics", options.metrics,
                   "serve Prometheus metrics over HTTP at HOST:PORT (a PORT alone: on loopback)")
        ->check([](const std::string& text) -> std::string {
            if (isPortNumber(text)) return {};
            const auto colon = text.rfind(':');
            // CLI11 reads returned text as the error and an empty result as acceptance. A colon at
            // position 0 is refused because it leaves no host: ":9100" fails where "9100" passes.
            return colon != std::string::npos && colon > 0 && isPortNumber(text.substr(colon + 1))
                       ? std::string{}
                       : std::string("HOST:PORT or PORT");
        });
    app.add_option("--log-format", options.logFormat, "the log's lines: text, or json (an object a line)")
        ->capture_default_str()->check(CLI::IsMember({"text", "json"}));
    app.add_option("--drain-timeout", options.drainSeconds,
                   "seconds SIGTERM lets running matches go on before the server closes")
        ->capture_default_str()->check(CLI::Range(0.0, 3600.0));
    app.add_option("--fleet", options.fleet, "join the fleet whose directory is this Redis: redis://HOST:PORT")
        ->check([](const std::string& text) {
            // The same parse that main dereferences without a test, so this check is what makes
            // that valid.
            return FleetUrl::parse(text) ? std::string{} : std::string("redis://HOST:PORT");
        });
    app.add_option("--public-address", options.publicAddress,
                   "HOST[:PORT] the fleet sends players to (default: the bound address and port)");
}

}  // namespace kf::server
