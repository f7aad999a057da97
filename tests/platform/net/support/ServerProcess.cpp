#include "tests/platform/net/support/ServerProcess.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <sys/wait.h>

namespace kf::net::test {

namespace {
using Clock = keepfall::test::ChildProcess::Clock;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);

std::vector<std::string> serverCommand(const std::vector<std::string>& serverArgs) {
    std::vector<std::string> args{KEEPFALL_SERVER_PATH, "--bind", "127.0.0.1"};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    return args;
}

// The port a line of its log says it listens on.
std::optional<std::uint16_t> listeningPort(const std::string& line) {
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d{1,5}))");
    std::smatch match;
    if (!std::regex_search(line, match, listening)) return std::nullopt;
    return static_cast<std::uint16_t>(std::stoi(match[1]));
}
}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> serverArgs) : process_(serverCommand(serverArgs)) {
    const auto line = process_.waitForLine([](const std::string& text) { return listeningPort(text).has_value(); },
                                           Clock::now() + kStartTimeout);
    if (line) port_ = *listeningPort(line->text);
}

ServerProcess::~ServerProcess() { stop(); }

int ServerProcess::stop() { return endWith(SIGTERM); }

void ServerProcess::kill() { endWith(SIGKILL); }

int ServerProcess::endWith(int signal) {
    if (!process_.running()) return -1;
    process_.signal(signal);
    auto status = process_.waitForExit(Clock::now() + kStopTimeout);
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

}  // namespace kf::net::test
