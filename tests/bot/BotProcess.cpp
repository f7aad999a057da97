/*
 * Runs the game as a headless bot in a child process and answers a test's questions from the lines
 * it prints. Waits for text go through waitForAny, which matches line endings and hands back the
 * arrival time; the report is the last line that opens with a brace. A wait that passes its
 * deadline gives an empty optional or false instead of failing the test, so the caller decides
 * what that means.
 */
#include "tests/bot/BotProcess.h"

#include <algorithm>
#include <csignal>
#include <sys/wait.h>

namespace keepfall::test {

namespace {

// Creates the store directory before the process starts, as the constructor calls this to
// initialise process_. The extra flags go last, after the fixed ones.
std::vector<std::string> botCommand(const BotProcess::Options& o) {
    std::filesystem::create_directories(o.store);
    std::vector<std::string> args{KEEPFALL_GAME_PATH, "--headless", "--duel", "--bot", "--name", o.name, "--seed",
                                  std::to_string(o.seed), "--speed", "8", "--server",
                                  "127.0.0.1:" + std::to_string(o.port), "--store", o.store.string()};
    args.insert(args.end(), o.extra.begin(), o.extra.end());
    return args;
}

// The first of `texts` that `line` ends in.
std::vector<std::string>::const_iterator endingOf(const std::string& line, const std::vector<std::string>& texts) {
    return std::find_if(texts.begin(), texts.end(), [&](const std::string& text) { return line.ends_with(text); });
}

bool isReport(const std::string& line) { return line.starts_with("{"); }

}  // namespace

BotProcess::BotProcess(Options options) : process_(botCommand(options)) {}

BotProcess::~BotProcess() = default;  // its process is killed with it

std::optional<std::pair<std::string, BotProcess::Clock::time_point>> BotProcess::waitForAny(
    const std::vector<std::string>& texts, Clock::time_point deadline) {
    const auto line = process_.waitForLine(
        [&](const std::string& text) { return endingOf(text, texts) != texts.end(); }, deadline);
    // The matched line says nothing of which text it matched, so the search is run again. It
    // cannot come back empty, since the same test accepted the line. Should a line end in two of
    // the texts, the earlier in the list wins.
    if (!line) return std::nullopt;
    return std::pair{*endingOf(line->text, texts), line->at};
}

std::optional<BotProcess::Clock::time_point> BotProcess::waitForLineEnding(const std::string& text,
                                                                          Clock::time_point deadline) {
    const auto found = waitForAny({text}, deadline);
    if (!found) return std::nullopt;
    return found->second;
}

bool BotProcess::waitForItsRoom(Clock::time_point deadline) {
    return waitForLineEnding("duel bot: waiting room", deadline).has_value();
}

bool BotProcess::sawLineEnding(const std::string& text) const {
    return process_.firstLine([&](const std::string& line) { return line.ends_with(text); }).has_value();
}

std::optional<int> BotProcess::waitForExit(Clock::time_point deadline) {
    const auto status = process_.waitForExit(deadline);
    if (!status) return std::nullopt;
    // A death by signal is told apart from an ordinary exit as shells do it: SIGKILL, 9, becomes
    // 137.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

void BotProcess::kill() {
    if (!process_.running()) return;
    process_.signal(SIGKILL);
    // SIGKILL cannot be caught, but the end still has to be collected; waiting here means the
    // process is normally gone when the caller goes on, for instance to start another on the same
    // store.
    waitForExit(Clock::now() + std::chrono::seconds(10));
}

std::string BotProcess::output() const { return process_.output(); }

nlohmann::json BotProcess::report() const {
    const auto line = process_.lastLine(isReport);
    // Null means no match line came, while a line that does not parse gives a discarded value;
    // is_object() is false for both.
    if (!line) return nullptr;
    return nlohmann::json::parse(line->text, nullptr, false);
}

std::optional<BotProcess::Clock::time_point> BotProcess::reportTime() const {
    const auto line = process_.lastLine(isReport);
    if (!line) return std::nullopt;
    return line->at;
}

}  // namespace keepfall::test
