#pragma once
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace kf {

// The automation console: drives a running game through the same input path
// a person uses, one command a line, and answers one JSON line per command.
// Game layers add their own queries with addCommand. Input is data: a line that is
// not UTF-8, a number out of range or a count past its bound gets an error answer
// and the run goes on.
class Console {
public:
    // Upper bounds of what one command may ask for, checked before any conversion.
    static constexpr std::uint64_t kMaxFrames = 1'000'000;   // about 4.6 hours at the fixed step
    static constexpr double kMaxWaitSeconds = 3600.0;
    static constexpr std::uint64_t kMaxDragFrames = 10'000;

    using Args = std::vector<std::string>;
    // Returns the answer; throw ConsoleError for a bad request.
    using Command = std::function<nlohmann::json(const Args&)>;
    // Adds facts about an object to a `get` answer (interface parts, game values).
    using Inspector = std::function<void(Object&, nlohmann::json&)>;
    // Where an object shows on screen, in pixels (origin bottom left), if it does.
    using Locator = std::function<std::optional<glm::vec2>(Object&)>;

    Console(Engine& engine, ScriptedInput& input, double fixedStep);

    // `usage` is what `help` shows: how the command is written and what it answers.
    void addCommand(const std::string& name, const std::string& usage, Command command);
    void addInspector(Inspector inspector) { inspectors_.push_back(std::move(inspector)); }
    void addLocator(Locator locator) { locators_.insert(locators_.begin(), std::move(locator)); }

    // Runs one line; returns the answer line (empty for a blank line or comment).
    std::string execute(const std::string& line);
    // Runs every line of a script until its end or `quit`.
    void run(std::istream& in, std::ostream& out);
    bool quit() const { return quit_; }

    // The object a command names with the rest of its line from `first` on, hidden
    // ones included (the first in creation order); a ConsoleError when there is none.
    Object& objectNamed(const Args& args, std::size_t first);

    // Steps frames at the fixed step (also used by game commands).
    void stepFrames(std::uint64_t n);
    Engine& engine() { return engine_; }
    ScriptedInput& input() { return input_; }
    double step() const { return step_; }

private:
    nlohmann::json dispatch(const Args& args);
    nlohmann::json wait(double seconds);
    nlohmann::json pointer(const Args& args);
    nlohmann::json press(const Args& args);
    nlohmann::json get(const Args& args);
    nlohmann::json readStore(const Args& args);
    nlohmann::json writeStore(const Args& args);
    nlohmann::json settings();
    nlohmann::json help() const;
    nlohmann::json list(const Args& args);
    nlohmann::json clickAt(glm::vec2 pixel, int button);
    std::optional<glm::vec2> locate(Object& o) const;

    Engine& engine_;
    ScriptedInput& input_;
    double step_;
    std::map<std::string, Command> commands_;
    std::map<std::string, std::string> usages_;  // the added commands'; the console's own are in its table
    std::vector<Inspector> inspectors_;
    std::vector<Locator> locators_;
    bool quit_ = false;
};

struct ConsoleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace kf
