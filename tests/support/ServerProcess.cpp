/*
 * Runs the server as a child process, learns its ports from its log and ends it with signals. The
 * constructor blocks until the ENet line appears or the start timeout passes, and then the ports
 * stay 0 unless their lines were found. Stopping and killing share one path that signals and
 * waits, while drain only signals, so its exit status has to be fetched with waitForExit.
 */
#include "tests/support/ServerProcess.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string_view>
#include <sys/wait.h>

namespace keepfall::test {

namespace {
using Clock = keepfall::test::ChildProcess::Clock;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);

std::vector<std::string> serverCommand(const std::vector<std::string>& serverArgs) {
    std::vector<std::string> args{KEEPFALL_SERVER_PATH, "--bind", "127.0.0.1"};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    return args;
}

// The port a line of its log says it listens on. Read by hand: GCC 12 warns
// falsely (-Wmaybe-uninitialized) inside std::regex's automaton.
std::optional<std::uint16_t> listeningPort(std::string_view line,
                                          std::string_view kListening = "listening on 127.0.0.1:") {
    const std::size_t at = line.find(kListening);
    if (at == std::string_view::npos) return std::nullopt;
    const char* digits = line.data() + at + kListening.size();
    const char* end = line.data() + line.size();
    std::uint16_t port = 0;
    const auto [stop, error] = std::from_chars(digits, end, port);
    if (error != std::errc() || stop == digits) return std::nullopt;
    return port;
}
}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> serverArgs) : process_(serverCommand(serverArgs)) {
    // The WebSocket line has other words between "listening" and "on", so this search cannot take
    // its port for the ENet one.
    const auto line = process_.waitForLine([](const std::string& text) { return listeningPort(text).has_value(); },
                                           Clock::now() + kStartTimeout);
    if (line) port_ = *listeningPort(line->text);
    // It says where it listens for WebSockets before where it listens for ENet.
    const std::string log = process_.output();
    if (const auto port = listeningPort(log, "listening for WebSockets on 127.0.0.1:")) webSocketPort_ = *port;
}

ServerProcess::~ServerProcess() { stop(); }

int ServerProcess::stop() { return endWith(SIGTERM); }

void ServerProcess::kill() { endWith(SIGKILL); }

void ServerProcess::drain() {
    if (process_.running()) process_.signal(SIGTERM);
}

int ServerProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto status = process_.waitForExit(Clock::now() + timeout);
    // A timeout and a death by signal both give -1; only a normal exit has a status to return.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

int ServerProcess::endWith(int signal) {
    if (!process_.running()) return -1;
    process_.signal(signal);
    auto status = process_.waitForExit(Clock::now() + kStopTimeout);
    // A server still running after 5 seconds gets SIGKILL, which it cannot catch, and a second
    // wait for its end.
    if (!status) {
        process_.signal(SIGKILL);
        process_.waitForExit(Clock::now() + kStopTimeout);
        return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

std::size_t ServerProcess::residentKb() const {
    if (!process_.running()) return 0;
    std::ifstream status("/proc/" + std::to_string(process_.pid()) + "/status");
    std::string field;
    // Reads word by word: "VmRSS: 5120 kB" matches on the label, and the next read gives 5120.
    while (status >> field) {
        if (field == "VmRSS:") {
            std::size_t kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

std::string ServerProcess::output() const { return process_.output(); }

}  // namespace keepfall::test
