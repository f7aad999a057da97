/*
 * Turns a text line into a JSON answer line. The line is checked for its bytes, cut into words and
 * sent to a handler by its first word, and the handler's JSON is cleaned and written out. Handlers
 * that drive the game hand events to the shared ScriptedInput and then step the engine, so an
 * event must come before the frame that is to see it. A bad request is thrown as an exception and
 * becomes an error answer in one place, so handlers check their arguments before they touch the
 * game.
 */
#include "platform/console/Console.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <utility>

#include <toml++/toml.h>

#include "platform/config/GameSettings.h"
#include "platform/config/SettingsTable.h"
#include "platform/core/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "protocol/Utf8.h"

namespace kf {

using nlohmann::json;

namespace {

Console::Args split(const std::string& line) {
    Console::Args out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// Every number a command takes ends up in a float somewhere (a pixel, a point, a stored
// value), so one past a float's range is refused here for all of them.
double number(const Console::Args& args, std::size_t i) {
    // Word 0 is the command itself, so i is also the argument's place as the caller counts it.
    // There is a word 0 here because execute skips blank lines.
    if (i >= args.size()) throw ConsoleError("missing argument " + std::to_string(i) + " of " + args[0]);
    double v = 0.0;
    try {
        std::size_t used = 0;
        v = std::stod(args[i], &used);
        // stod stops at the first character it cannot read and accepts inf and nan: "12abc" would
        // pass as 12 without the length check. This throw lands in the catch below, so it gets the
        // same message as stod's own failures.
        if (used != args[i].size() || !std::isfinite(v)) throw std::invalid_argument(args[i]);
    } catch (const std::exception&) {
        throw ConsoleError("not a number: " + args[i]);
    }
    // Checked while still a double, because converting a value past a float's range is undefined:
    // 1e39 is finite here and is refused.
    if (std::abs(v) > double(std::numeric_limits<float>::max()))
        throw ConsoleError("out of range: " + args[i] + " (a number here is at most 3.4e38 either way)");
    return v;
}

// A whole number from 0 to `max`, checked as the number it was written as.
std::uint64_t count(const Console::Args& args, std::size_t i, std::uint64_t max) {
    const double v = number(args, i);
    // Compared before the cast, since a negative or too large double has no defined unsigned
    // value. The written form is free: 1e3 counts as 1000, while 2.5 fails because its floor is 2.
    if (v < 0 || v > double(max) || v != std::floor(v))
        throw ConsoleError(args[0] + " takes a whole count from 0 to " + std::to_string(max) + ", not " + args[i]);
    return std::uint64_t(v);
}

// Answers may quote stored texts, which another program may have written in any
// bytes: each broken sequence shows as U+FFFD.
json shown(const json& value) {
    if (value.is_string()) return proto::replaceInvalidUtf8(value.get_ref<const std::string&>());
    if (value.is_array()) {
        json out = json::array();
        for (const json& item : value) out.push_back(shown(item));
        return out;
    }
    if (value.is_object()) {
        json out = json::object();
        for (const auto& [key, item] : value.items()) out[proto::replaceInvalidUtf8(key)] = shown(item);
        return out;
    }
    return value;
}

// dump throws on invalid UTF-8, and execute calls this outside its try block, so the cleaning has
// to come first.
std::string write(const json& answer) { return shown(answer).dump(); }

// Object names may hold spaces ("Start panel"): a name is the rest of the line.
std::string restOf(const Console::Args& args, std::size_t i) {
    if (i >= args.size()) throw ConsoleError("missing name after " + args[0]);
    // "press Start panel" arrives as three words; from index 1 on they join to "Start panel".
    std::string name = args[i];
    for (std::size_t k = i + 1; k < args.size(); ++k) name += ' ' + args[k];
    return name;
}

const std::string& word(const Console::Args& args, std::size_t i) {
    if (i >= args.size()) throw ConsoleError("missing argument " + std::to_string(i) + " of " + args[0]);
    return args[i];
}

int buttonOf(const Console::Args& args, std::size_t i) {
    if (i >= args.size() || args[i] == "left") return 0;
    if (args[i] == "right") return 1;
    if (args[i] == "middle") return 2;
    throw ConsoleError("unknown mouse button: " + args[i]);
}

json vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

KeyValueStore& storeOf(Engine& engine) {
    auto* store = engine.service<KeyValueStore>();
    if (!store) throw ConsoleError("no store");
    return *store;
}

// A whole number the store can hold, written in full.
std::int32_t storedInt(const Console::Args& args, std::size_t i) {
    using Limits = std::numeric_limits<std::int32_t>;
    const double v = number(args, i);
    // A double holds each 32-bit integer exactly, so the limits compare without rounding:
    // 2147483647 passes and 2147483648 is refused. The cast below is defined because of this
    // check.
    if (v != std::floor(v) || v < double(Limits::min()) || v > double(Limits::max()))
        throw ConsoleError("setstore int takes a whole number from " + std::to_string(Limits::min()) + " to " +
                           std::to_string(Limits::max()) + ", not " + args[i]);
    return std::int32_t(v);
}

// The console's own commands as `help` shows them.
constexpr std::pair<const char*, const char*> kUsages[] = {
    {"click", "click X Y [left|right|middle]: press and release a mouse button at pixel X Y (origin bottom left)"},
    {"down", "down X Y: move the mouse to X Y and press the primary button"},
    {"up", "up X Y: move the mouse to X Y and release the primary button"},
    {"move", "move X Y: move the mouse to X Y"},
    {"drag", "drag X1 Y1 X2 Y2 FRAMES: hold the primary button from X1 Y1 to X2 Y2 over FRAMES frames"},
    {"tap", "tap X Y: a finger down and up at X Y"},
    {"key", "key down|up|tap KEY: a key (escape, space, a, 1, f11, ...)"},
    {"press", "press NAME: click where the named object shows (a button, a scene object)"},
    {"clickworld", "clickworld X Y Z [BUTTON]: click where the main camera sees the world point X Y Z"},
    {"wait", "wait SECONDS: run the game clock on by SECONDS (at most 3600)"},
    {"frames", "frames N: step N frames at the fixed step"},
    {"get", "get NAME: the named object's state (active, tag, transform, interface parts)"},
    {"list", "list [PREFIX]: the names the other commands can take (every object, hidden ones too), from PREFIX"},
    {"count", "count TAG: the objects with this tag"},
    {"store", "store int|float|string KEY: a stored value"},
    {"setstore", "setstore int|float|string KEY VALUE: store a value as the game would"},
    {"settings", "settings: keepfall.toml as loaded, by section, and the data directory"},
    {"scene", "scene: the active scene and its index"},
    {"time", "time: the game clock, its scale and the frame count"},
    {"load", "load SCENE: load a scene by name"},
    {"help", "help: every command and how it is written"},
    {"quit", "quit: stop reading commands"},
};

}  // namespace

Console::Console(Engine& engine, ScriptedInput& input, double fixedStep)
    : engine_(engine), input_(input), step_(fixedStep) {
    // Scene objects show where the main camera sees their position.
    locators_.push_back([this](Object& o) -> std::optional<glm::vec2> {
        // Looked up on each call, because a scene load can change which camera is the main one.
        // The lambda keeps this, so the console must stay at its address.
        Camera* cam = Camera::main(engine_.scene());
        if (!cam) return std::nullopt;
        const glm::vec3 p = cam->worldToScreenPoint(o.transform().position());
        if (p.z <= 0.0f) return std::nullopt;
        return glm::vec2(p);
    });
}

// Adding a name again replaces both its command and its usage. dispatch compares its own names
// first, so an added command needs a name not used there to be reached.
void Console::addCommand(const std::string& name, const std::string& usage, Command command) {
    commands_[name] = std::move(command);
    usages_[name] = usage;
}

void Console::stepFrames(std::uint64_t n) {
    // A quit request is tested before each frame, so fewer than n frames may run.
    for (std::uint64_t i = 0; i < n && !engine_.quitRequested(); ++i) engine_.frame(step_);
}

std::string Console::execute(const std::string& line) {
    if (!proto::isValidUtf8(line)) return write(json{{"ok", false}, {"error", "the line is not valid UTF-8"}});
    // Error texts travel as C strings: a NUL would cut them short.
    if (line.find('\0') != std::string::npos) return write(json{{"ok", false}, {"error", "the line holds a NUL byte"}});
    const Args args = split(line);
    if (args.empty() || args[0][0] == '#') return {};
    json answer;
    try {
        answer = dispatch(args);
        // The fields added next need an object: a handler that returns 5 is answered as {"value":
        // 5, "ok": true} plus the command name.
        if (!answer.is_object()) answer = json{{"value", answer}};
        answer["ok"] = true;
    } catch (const std::exception& e) {
        // Assigning a new object drops whatever the handler had built. The catch takes
        // std::exception, so failures thrown by the libraries are answered too, not just
        // ConsoleError.
        answer = json{{"ok", false}, {"error", e.what()}};
    }
    answer["command"] = args[0];
    return write(answer);
}

void Console::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
        const std::string answer = execute(line);
        // Flushed per answer so a program waiting on the other end can read it before it sends the
        // next line.
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
}

json Console::dispatch(const Args& args) {
    const std::string& cmd = args[0];
    if (cmd == "wait") return wait(number(args, 1));
    if (cmd == "frames") {
        const std::uint64_t n = count(args, 1, kMaxFrames);
        stepFrames(n);
        return json{{"frames", n}};
    }
    if (cmd == "click" || cmd == "down" || cmd == "up" || cmd == "move" || cmd == "drag" || cmd == "tap")
        return pointer(args);
    if (cmd == "key") {
        const std::string& action = word(args, 1);
        const auto key = keyFromName(word(args, 2));
        if (!key) throw ConsoleError("unknown key: " + args[2]);
        if (action != "down" && action != "up" && action != "tap") throw ConsoleError("key takes down, up or tap");
        // tap runs both branches: down, one frame, up, one frame, so the game sees the key held
        // for a frame. down alone leaves it held until a later up.
        if (action != "up") {
            input_.next(ScriptedInput::keyDown(*key));
            stepFrames(1);
        }
        if (action != "down") {
            input_.next(ScriptedInput::keyUp(*key));
            stepFrames(1);
        }
        return json{{"key", keyName(*key)}};
    }
    if (cmd == "press") return press(args);
    if (cmd == "clickworld") {
        Camera* cam = Camera::main(engine_.scene());
        if (!cam) throw ConsoleError("no main camera");
        const glm::vec3 p = cam->worldToScreenPoint({number(args, 1), number(args, 2), number(args, 3)});
        const Screen& s = engine_.screen();
        // The far edges are outside: on a screen 1920 wide, x 1919.5 is accepted and 1920 is
        // refused.
        if (p.z <= 0.0f || p.x < 0 || p.y < 0 || p.x >= s.width || p.y >= s.height)
            throw ConsoleError("that point is off screen");
        return clickAt(glm::vec2(p), buttonOf(args, 4));
    }
    if (cmd == "get") return get(args);
    // A braced list is evaluated left to right, so word has checked that args[1] exists before the
    // second entry reads it.
    if (cmd == "count") return json{{"tag", word(args, 1)}, {"count", engine_.scene().countWithTag(args[1])}};
    if (cmd == "store") return readStore(args);
    if (cmd == "setstore") return writeStore(args);
    if (cmd == "settings") return settings();
    if (cmd == "scene") return json{{"scene", engine_.activeSceneName()}, {"index", engine_.activeSceneIndex()}};
    if (cmd == "time") {
        const Clock& c = engine_.clock();
        return json{{"time", c.time()}, {"timeScale", c.timeScale}, {"frame", c.frameCount}};
    }
    if (cmd == "load") {
        if (engine_.scenes().indexOf(word(args, 1)) < 0) throw ConsoleError("unknown scene: " + args[1]);
        engine_.loadScene(args[1]);
        stepFrames(1);
        return json{{"scene", engine_.activeSceneName()}};
    }
    if (cmd == "help") return help();
    if (cmd == "list") return list(args);
    if (cmd == "quit") {
        quit_ = true;
        return json::object();
    }
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second(args);
    throw ConsoleError("unknown command: " + cmd);
}

json Console::wait(double seconds) {
    if (seconds < 0 || seconds > kMaxWaitSeconds)
        throw ConsoleError("wait takes seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)));
    // Frames needed at normal speed, rounded up: with a step of 0.02, 0.05 seconds is 2.5 steps
    // and becomes 3.
    const std::uint64_t budget = std::uint64_t(std::ceil(seconds / step_));
    Clock& c = engine_.clock();
    // With the clock stopped no target could be reached, so the wait is measured in frames
    // instead.
    if (c.timeScale <= 0.0f) {
        stepFrames(budget);
        return json{{"frames", budget}, {"note", "time scale is 0: frames stepped, the game clock stood still"}};
    }
    // The target is in game time, held in whole ticks so that the comparison gathers no rounding
    // error. At half speed it takes about twice the budget in frames, so the budget cannot serve
    // as the frame limit.
    const std::int64_t target = c.scaledTicks + Clock::toTicks(seconds);
    std::uint64_t frames = 0, stalled = 0;
    // A pause during the wait would never reach the target: stop after the frames a wait of this length takes.
    while (c.scaledTicks < target && stalled <= budget && !engine_.quitRequested()) {
        const std::int64_t before = c.scaledTicks;
        engine_.frame(step_);
        ++frames;
        // Counts frames in a row without progress, and one tick forward resets it. With a budget
        // of 50 the loop gives up after the 51st standing frame.
        stalled = c.scaledTicks == before ? stalled + 1 : 0;
    }
    json out{{"frames", frames}, {"time", c.time()}};
    if (c.scaledTicks < target) out["note"] = "time scale fell to 0 during the wait";
    return out;
}

json Console::clickAt(glm::vec2 pixel, int button) {
    // Move and press share the first frame and the release gets the second, so the game sees the
    // button down for a frame before it goes up.
    input_.next(ScriptedInput::mouseMove(pixel));
    input_.next(ScriptedInput::mouseDown(pixel, button));
    stepFrames(1);
    input_.next(ScriptedInput::mouseUp(pixel, button));
    stepFrames(1);
    return json{{"x", pixel.x}, {"y", pixel.y}};
}

json Console::pointer(const Args& args) {
    const std::string& cmd = args[0];
    const glm::vec2 p{number(args, 1), number(args, 2)};
    if (cmd == "click") return clickAt(p, buttonOf(args, 3));
    if (cmd == "tap") {
        input_.next(ScriptedInput::touchDown(0, p));
        stepFrames(1);
        input_.next(ScriptedInput::touchUp(0, p));
        stepFrames(1);
        return json{{"x", p.x}, {"y", p.y}};
    }
    // down, up and move send their events here and share the single frame at the end of the
    // method; down leaves the button held for later commands.
    if (cmd == "down") {
        input_.next(ScriptedInput::mouseMove(p));
        input_.next(ScriptedInput::mouseDown(p));
    } else if (cmd == "up") {
        input_.next(ScriptedInput::mouseMove(p));
        input_.next(ScriptedInput::mouseUp(p));
    } else if (cmd == "move") {
        input_.next(ScriptedInput::mouseMove(p));
    } else {  // drag X1 Y1 X2 Y2 FRAMES
        const glm::vec2 to{number(args, 3), number(args, 4)};
        // The end point and frame count are checked before the button goes down, so a refused drag
        // does not leave it held.
        const std::uint64_t n = count(args, 5, kMaxDragFrames);
        if (n < 1) throw ConsoleError("drag takes one frame or more");
        input_.next(ScriptedInput::mouseMove(p));
        input_.next(ScriptedInput::mouseDown(p));
        stepFrames(1);
        for (std::uint64_t i = 1; i <= n; ++i) {
            // Moves in equal parts and reaches the end on the last frame: from x 100 to 200 over 4
            // frames gives 125, 150, 175, 200.
            input_.next(ScriptedInput::mouseMove(p + (to - p) * (float(i) / float(n))));
            stepFrames(1);
        }
        input_.next(ScriptedInput::mouseUp(to));
        stepFrames(1);
        return json{{"from", {p.x, p.y}}, {"to", {to.x, to.y}}, {"frames", n + 2}};
    }
    stepFrames(1);
    return json{{"x", p.x}, {"y", p.y}};
}

// The first locator with an answer wins. Added ones are put in front, so the latest is asked first
// and the camera one from the constructor last.
std::optional<glm::vec2> Console::locate(Object& o) const {
    for (const Locator& l : locators_)
        if (auto p = l(o)) return p;
    return std::nullopt;
}

json Console::readStore(const Args& args) {
    const KeyValueStore& store = storeOf(engine_);
    const std::string& type = word(args, 1);
    const std::string& key = word(args, 2);
    if (type == "int") return json{{"key", key}, {"int", store.getInt(key)}};
    if (type == "float") return json{{"key", key}, {"float", store.getFloat(key)}};
    if (type == "string") return json{{"key", key}, {"string", store.getString(key)}};
    throw ConsoleError("store takes int, float or string");
}

// Sets a state up as the game would have kept it; answers what now reads back.
json Console::writeStore(const Args& args) {
    KeyValueStore& store = storeOf(engine_);
    const std::string& type = word(args, 1);
    const std::string& key = word(args, 2);
    if (type == "int") {
        store.setInt(key, storedInt(args, 3));
    } else if (type == "float") {
        store.setFloat(key, float(number(args, 3)));
    } else if (type == "string") {
        // A text may hold spaces: it is the rest of the line (an empty one when nothing follows).
        store.setString(key, args.size() > 3 ? restOf(args, 3) : std::string());
    } else {
        throw ConsoleError("setstore takes int, float or string");
    }
    // Reading back with the same words works because type and key sit at 1 and 2 in both commands;
    // the value after them is ignored.
    json out = readStore(args);
    if (!store.unsavedReason().empty()) out["unsaved"] = store.unsavedReason();
    if (store.waiting()) out["waiting"] = store.waitingReason();
    return out;
}

// The loaded keepfall.toml as its sections, and where it lives.
json Console::settings() {
    const auto* settings = engine_.service<GameSettings>();
    if (!settings) throw ConsoleError("no settings");
    std::ostringstream text;
    // The two libraries share no value type, so the table crosses over as JSON text and is parsed
    // again.
    text << toml::json_formatter{settingsToToml(*settings)};
    json out = json::parse(text.str());
    out["dataDir"] = settings->dataDir.string();
    return out;
}

json Console::help() const {
    json commands = json::object();
    for (const auto& [name, usage] : kUsages) commands[name] = usage;
    for (const auto& [name, usage] : usages_) commands[name] = usage;
    return json{{"commands", std::move(commands)}};
}

// Each name once, as a command takes it: the first object of that name in creation order.
json Console::list(const Args& args) {
    const std::string prefix = args.size() > 1 ? restOf(args, 1) : std::string();
    // try_emplace keeps the first entry, so of two objects with one name the active flag is that
    // of the one objectNamed would pick. The map also sorts the answer by name.
    std::map<std::string, bool> shownByName;
    for (const Object* o : engine_.scene().objects())
        if (!o->destroyed() && !o->name().empty() && o->name().starts_with(prefix))
            shownByName.try_emplace(o->name(), o->activeInHierarchy());
    json objects = json::array();
    for (const auto& [name, active] : shownByName) objects.push_back(json{{"name", name}, {"active", active}});
    return json{{"objects", std::move(objects)}};
}

// Matches the whole name exactly and skips destroyed objects still in the scene's list. The
// reference is good until frames are stepped, since a frame may remove the object.
Object& Console::objectNamed(const Args& args, std::size_t first) {
    const std::string name = restOf(args, first);
    for (Object* o : engine_.scene().objects())
        if (o->name() == name && !o->destroyed()) return *o;
    throw ConsoleError("no object named " + name);
}

json Console::press(const Args& args) {
    Object* o = &objectNamed(args, 1);
    const std::string name = o->name();  // a copy: the press may load a scene, and the object go with it
    if (!o->activeInHierarchy()) throw ConsoleError(name + " is hidden");
    const auto p = locate(*o);
    const Screen& s = engine_.screen();
    if (!p || p->x < 0 || p->y < 0 || p->x >= s.width || p->y >= s.height)
        throw ConsoleError(name + " is off screen");
    // The click is sent to a pixel, not to the object, so something in front may take it. The
    // object is not used after this call.
    json out = clickAt(*p, 0);
    out["name"] = name;
    return out;
}

json Console::get(const Args& args) {
    Object* o = &objectNamed(args, 1);
    const Transform& t = o->transform();
    json out{{"name", o->name()},
             {"active", o->activeInHierarchy()},
             {"activeSelf", o->activeSelf()},
             {"tag", o->tag()},
             {"position", vec(t.position())},
             {"rotation", vec(t.eulerAngles())},
             {"scale", vec(t.lossyScale())}};
    // Inspectors run in the order they were added, after the base fields, so one can add to or
    // overwrite what is already there.
    for (const Inspector& i : inspectors_) i(*o, out);
    return out;
}

}  // namespace kf
