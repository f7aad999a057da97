// The automation console: commands go through the real input path and answer JSON.
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/console/Console.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/config/GameSettings.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Camera.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Utf8Cases.h"

namespace kf {
namespace {

using nlohmann::json;

// Remembers where the primary button went down and up, and which keys were tapped.
struct PointerProbe : ComponentOf<PointerProbe> {
    // No click in these tests lands at -1, so a value still at -1 means that edge of the button
    // was not seen.
    glm::vec2 downAt{-1}, upAt{-1};
    // Counts frames with the button held, the press frame included and the release frame not: a
    // plain click leaves 1, a drag of 10 steps leaves 11.
    int downFrames = 0;
    int escapes = 0;
    void update() override {
        const Input& in = engine().input();
        if (in.getMouseButtonDown(0)) downAt = in.mousePosition();
        if (in.getMouseButtonUp(0)) upAt = in.mousePosition();
        if (in.getMouseButton(0)) ++downFrames;
        if (in.backKeyDown()) ++escapes;
    }
};

// Each test gets its own engine, store and console, and drives them with command lines; the probe
// in the scene reports what the input path delivered, so a test can check both the JSON answer and
// its effect.
class ConsoleTest : public test::EngineFixture {
protected:
    // Registration order matters: "field" takes scene index 0 and "other" index 1, which the scene
    // query checks. The store is provided before any command can ask for it.
    void SetUp() override {
        engine.provide<KeyValueStore>(std::make_shared<MemoryStore>());
        addScene("field", [](Engine& e) {
            // The camera stands at (0, 10, -10) and looks at the origin, so the origin projects
            // onto the screen while a point such as (0, 0, -50) lies behind the view.
            Object& cam = e.scene().create("Main Camera");
            cam.transform().setPosition({0, 10, -10});
            cam.transform().lookAt({0, 0, 0});
            cam.add<Camera>().isMain = true;
            e.scene().create("probe").add<PointerProbe>();
            // The space in this name is deliberate: commands that take an object name must read
            // the rest of the line, not one word.
            e.scene().create("Start panel");
            Object& flag = e.scene().create("flag");
            flag.setTag("Flag");
            // A hidden object separates the commands: `get` and `list` still answer for it, while
            // `press` must refuse it.
            Object& hidden = e.scene().create("hidden");
            hidden.setActive(false);
        });
        addScene("other", [](Engine&) {});
        load("field");
        // A raw pointer into the scene "field". It can be read as long as that scene stays loaded,
        // so a test that loads another scene must not touch it afterwards.
        probe = scene().find("probe")->get<PointerProbe>();
    }
    // The parse throws on anything that is not JSON, so a malformed answer fails the test even
    // where no field is checked.
    json run(const std::string& line) { return json::parse(console.execute(line)); }

    // Built from the fixture's engine and input, which are base class members and so exist before
    // this one. A command that runs frames advances the same engine the tests look at.
    Console console{engine, input, kStep};
    PointerProbe* probe = nullptr;
};

TEST_F(ConsoleTest, ClickPressesAndReleasesAtTheGivenPixel) {
    EXPECT_TRUE(run("click 200 150")["ok"]);
    EXPECT_EQ(probe->downAt, glm::vec2(200, 150));
    EXPECT_EQ(probe->upAt, glm::vec2(200, 150));
    // The release comes in a later frame than the press. With both in one frame the held count
    // could not tell a click from a button that was stuck or skipped.
    EXPECT_EQ(probe->downFrames, 1);
}

TEST_F(ConsoleTest, DragHoldsTheButtonWhileMovingAndReleasesAtTheEnd) {
    // Ten steps take twelve frames: one for the press, ten for the moves, one for the release. The
    // button is held in the first eleven, hence the count below.
    const json a = run("drag 100 100 300 200 10");
    EXPECT_TRUE(a["ok"]);
    EXPECT_EQ(probe->downAt, glm::vec2(100, 100));
    EXPECT_EQ(probe->upAt, glm::vec2(300, 200));
    EXPECT_EQ(probe->downFrames, 11);
}

TEST_F(ConsoleTest, PressClicksWhereAnObjectShowsAndRefusesHiddenOnes) {
    const json a = run("press flag");
    ASSERT_TRUE(a["ok"]) << a.dump();
    // The expected pixel comes from the camera's own projection of the origin, where "flag" was
    // left, so the test does not depend on the screen size.
    const glm::vec3 expected = Camera::main(scene())->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(probe->upAt.x, expected.x, 1e-3);
    EXPECT_NEAR(probe->upAt.y, expected.y, 1e-3);
    // Three separate reasons to refuse follow: the object exists but is inactive, no object has
    // the name, and the point has no place on the screen.
    EXPECT_FALSE(run("press hidden")["ok"]);
    EXPECT_FALSE(run("press nobody")["ok"]);
    EXPECT_FALSE(run("clickworld 0 0 -50")["ok"]) << "behind the camera";
    EXPECT_TRUE(run("clickworld 0 0 0")["ok"]);
}

TEST_F(ConsoleTest, QueriesAnswerTheSceneTimeStoreAndObjects) {
    // Written through the service and read through the command, which shows that both use the same
    // store.
    engine.service<KeyValueStore>()->setInt("SavedLevel1", 1);
    EXPECT_EQ(run("store int SavedLevel1")["int"], 1);
    // A key that was never written answers an empty text, not an error.
    EXPECT_EQ(run("store string CurrentLevel")["string"], "");
    EXPECT_EQ(run("count Flag")["count"], 1);
    EXPECT_EQ(run("scene")["scene"], "field");
    const json hidden = run("get hidden");
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(run("get flag")["position"], json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(run("get Start panel")["name"], "Start panel") << "names may hold spaces";
    // The next query must already see the new scene. The probe went with "field", so nothing below
    // may use it.
    EXPECT_TRUE(run("load other")["ok"]);
    EXPECT_EQ(run("scene")["index"], 1);
}

TEST_F(ConsoleTest, WaitAdvancesTheGameClockOrStepsFramesWhilePaused) {
    const json a = run("wait 1");
    // One second in steps of 0.02 s makes 50 frames.
    EXPECT_EQ(a["frames"], 50);
    EXPECT_NEAR(run("time")["time"].get<double>(), 1.0, 1e-9);
    // At time scale 0 the game clock stands still, and waiting for it to advance would never end.
    // The command falls back to counting steps, 0.5 / 0.02 = 25, and adds a note to say so.
    engine.setTimeScale(0.0f);
    const json b = run("wait 0.5");
    EXPECT_EQ(b["frames"], 25);
    EXPECT_TRUE(b.contains("note"));
    // Still 1.0: the 25 frames ran without moving game time.
    EXPECT_NEAR(run("time")["time"].get<double>(), 1.0, 1e-9);
}

TEST_F(ConsoleTest, BadLinesAnswerAnErrorAndTheScriptGoesOn) {
    // Eight lines give five answers: three errors, the escape tap and `quit`. The comment and the
    // blank line answer nothing, and the click after `quit` is not run.
    std::istringstream script("nonsense\nclick x 1\nkey tap nokey\n# a comment\n\nkey tap escape\nquit\nclick 1 1\n");
    std::ostringstream out;
    console.run(script, out);
    std::istringstream lines(out.str());
    std::vector<json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
    ASSERT_EQ(answers.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(answers[i]["ok"]) << answers[i].dump();
    EXPECT_TRUE(answers[3]["ok"]);
    // The tap must show as one press edge. A key still counted as newly down in a second frame
    // would give 2.
    EXPECT_EQ(probe->escapes, 1);
    EXPECT_TRUE(console.quit());
}

TEST_F(ConsoleTest, BytesThatAreNotUtf8AnswerAnErrorAndTheRunGoesOn) {
    // The byte ff cannot occur anywhere in UTF-8, and c3 opens a two-byte sequence that 28, a
    // plain parenthesis, does not complete. The click after them proves that the run survived
    // both.
    std::istringstream script("press \xff\xfe\nget \xc3\x28\nclick 10 20\n");
    std::ostringstream out;
    console.run(script, out);
    std::istringstream lines(out.str());
    std::vector<json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
    ASSERT_EQ(answers.size(), 3u);
    // The bad bytes must not be echoed, since a JSON text has to be valid UTF-8 itself; the answer
    // is therefore a fixed message.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(answers[i]["error"], "the line is not valid UTF-8") << answers[i].dump();
    EXPECT_TRUE(answers[2]["ok"]);
}

// A line is program input: one that is not well-formed is refused whole, one
// that is reaches the command intact (here quoted back in its error).
TEST_F(ConsoleTest, EachByteSequenceIsTakenIntactOrRefusedWhole) {
    for (const auto& c : test::utf8Cases()) {
        SCOPED_TRACE(c.name);
        const json a = run("get " + c.bytes);
        // This holds for both kinds of case, as no object carries such a name. The error text is
        // what tells a refused line from one that reached the command.
        EXPECT_FALSE(a["ok"]);
        if (c.console) EXPECT_EQ(a["error"], c.console);
        else EXPECT_EQ(a["error"], "no object named " + c.bytes);
    }
}

TEST_F(ConsoleTest, AStoredTextThatIsNotUtf8IsAnsweredWithReplacements) {
    // Written straight to the store, the text skips the check made on command lines, so the broken
    // byte first meets the console on its way out.
    engine.service<KeyValueStore>()->setString("Username", "Ada\xff");
    const json a = run("store string Username");
    EXPECT_TRUE(a["ok"]);
    // EF BF BD is U+FFFD, the replacement character, standing in for the one bad byte; the letters
    // before it are kept.
    EXPECT_EQ(a["string"], "Ada\xEF\xBF\xBD");
}

TEST_F(ConsoleTest, CountsAndTimesOutsideTheirBoundsAreRefusedBeforeAnyFrame) {
    // Taken before the loop, so a command that ran even one frame and then reported an error would
    // be caught by the comparison after it.
    const std::uint64_t framesBefore = engine.clock().frameCount;
    // The values cover overflow of a 64-bit signed count (1e19) and of a 32-bit one (3e9),
    // negatives, fractions, a drag of zero steps, and nan, which slips through a check made of
    // plain less-than and greater-than tests.
    for (const char* line : {"frames 1e19", "frames -1", "frames 1000001", "frames 2.5", "wait 1e6", "wait -1",
                             "wait nan", "drag 1 1 5 5 3e9", "drag 1 1 5 5 0", "drag 1 1 5 5 1.5"}) {
        const json a = run(line);
        EXPECT_FALSE(a["ok"]) << line;
        EXPECT_TRUE(a.contains("error")) << line;
    }
    EXPECT_EQ(engine.clock().frameCount, framesBefore);
    EXPECT_EQ(run("frames 3")["frames"], 3);
    // Two steps cost four frames: press, two moves, release.
    EXPECT_EQ(run("drag 1 1 5 5 2")["frames"], 4);
}

TEST_F(ConsoleTest, NumbersPastAFloatAndNulBytesAreRefusedWholeBeforeAnyFrame) {
    using namespace std::string_literals;
    struct Case {
        std::string line;
        std::string error;
    };
    const std::string nulError = "the line holds a NUL byte";
    // 1e308 fits a double but not a float, whose limit is about 3.4e38, so it is "out of range";
    // 1e400 does not fit a double either and counts as no number. The s suffix keeps a literal's
    // full length, where a plain C string would end at the NUL.
    const Case cases[] = {
        {"move 1e308 1e308", "out of range: 1e308"},
        {"click 10 -3.5e38", "out of range: -3.5e38"},
        {"clickworld 0 1e300 0", "out of range: 1e300"},
        {"drag 0 0 1e39 0 2", "out of range: 1e39"},
        {"setstore float volume 1e39", "out of range: 1e39"},
        {"move 1e400 0", "not a number: 1e400"},
        {"press Start\0 panel"s, nulError},
        {"setstore string Username Ada\0Lovelace"s, nulError},
        {"\0"s, nulError},
    };
    const std::uint64_t framesBefore = engine.clock().frameCount;
    for (const Case& c : cases) {
        const json a = run(c.line);
        EXPECT_FALSE(a["ok"]) << c.line;
        // Compared as a prefix, so the message may go on after the expected words. The substr is
        // harmless when the message is shorter.
        EXPECT_EQ(a["error"].get<std::string>().substr(0, c.error.size()), c.error) << a.dump();
    }
    EXPECT_EQ(engine.clock().frameCount, framesBefore);
    // A line cut at the NUL would have stored "Ada" here; refusing it whole leaves the key
    // unwritten.
    EXPECT_EQ(engine.service<KeyValueStore>()->getString("Username"), "");
    EXPECT_TRUE(run("move 3.4e38 0")["ok"]) << "the largest float is still a number";
}

TEST_F(ConsoleTest, SetstoreWritesWhatTheGameReadsAndRefusesWhatTheTypeCannotHold) {
    const json level = run("setstore int CurrentLevell 12");
    EXPECT_EQ(level["int"], 12) << level.dump();
    EXPECT_EQ(engine.service<KeyValueStore>()->getInt("CurrentLevell"), 12);
    // 0.25 has an exact binary form, so it comes back equal after passing through a float.
    EXPECT_EQ(run("setstore float volume 0.25")["float"], 0.25);
    EXPECT_EQ(run("setstore string Username Ada of the Hills")["string"], "Ada of the Hills") << "a text is the rest of the line";
    // For a text, a missing value means the empty text and overwrites the old one. For a number it
    // is an error, as "setstore int gems" below shows.
    EXPECT_EQ(run("setstore string Username")["string"], "");
    // A known value is set first so that a refused command that still wrote something, such as 2
    // for 2.5, would show after the loop.
    engine.service<KeyValueStore>()->setInt("gems", 7);
    for (const char* line : {"setstore int gems 2.5", "setstore int gems 3000000000", "setstore int gems x",
                             "setstore float gems 1e39", "setstore float gems nan", "setstore bool gems 1",
                             "setstore int gems", "setstore int"}) {
        const json a = run(line);
        EXPECT_FALSE(a["ok"]) << line;
        EXPECT_TRUE(a.contains("error")) << line;
    }
    EXPECT_EQ(engine.service<KeyValueStore>()->getInt("gems"), 7) << "a refused write keeps the old value";
}

TEST_F(ConsoleTest, SettingsAnswerTheLoadedFileAsItsSections) {
    // Asked before the service is provided, the command must answer an error. The same console
    // succeeds later, so it looks the settings up on each call and not once when it is built.
    EXPECT_FALSE(run("settings")["ok"]) << "no settings loaded";
    GameSettings loaded;
    loaded.roomServerHost = "rooms.example.com";
    loaded.roomServerPort = 6001;
    loaded.dataDir = "/tmp/keepfall-data";
    engine.provide<GameSettings>(std::make_shared<GameSettings>(loaded));
    const json a = run("settings");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["room"]["host"], "rooms.example.com");
    EXPECT_EQ(a["room"]["port"], 6001);
    // This field was left alone above, so the answer has to carry the default as well as the
    // values that were set.
    EXPECT_EQ(a["links"]["store_page"], kDefaultStorePageUrl);
    EXPECT_EQ(a["dataDir"], "/tmp/keepfall-data");
}

TEST_F(ConsoleTest, LayersAddTheirOwnCommands) {
    // The second argument is the usage line that `help` returns under the command's name; the
    // handler's JSON becomes the answer.
    console.addCommand("battle", "battle: the gold", [](const Console::Args&) { return json{{"gold", 500}}; });
    EXPECT_EQ(run("battle")["gold"], 500);
    EXPECT_EQ(run("help")["commands"]["battle"], "battle: the gold");
}

// Every command the console answers is in `help`, and only those: an unknown word is refused.
TEST_F(ConsoleTest, HelpShowsEveryCommandItAnswers) {
    const json help = run("help");
    ASSERT_TRUE(help["ok"]) << help.dump();
    const json& commands = help["commands"];
    for (const char* name : {"click", "down", "up", "move", "drag", "tap", "key", "press", "clickworld", "wait",
                             "frames", "get", "list", "count", "store", "setstore", "settings", "scene", "time", "load",
                             "help", "quit"}) {
        ASSERT_TRUE(commands.contains(name)) << name;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a starts-with test.
        EXPECT_EQ(commands[name].get<std::string>().rfind(name, 0), 0u) << "usage starts with the command: " << name;
        const json answer = run(name);  // with no arguments: an answer or a usage error, never "unknown command"
        // An answer without an error field gives the empty default, in which nothing is found, so
        // successful commands pass too.
        EXPECT_EQ(answer.value("error", "").find("unknown command"), std::string::npos) << name;
        // `quit` stands last in the list, so stopping here skips no name. A command added after it
        // would go untested.
        if (console.quit()) break;
    }
    EXPECT_FALSE(commands.contains("nonsense"));
}

TEST_F(ConsoleTest, ListNamesEveryObjectACommandCanTakeFromAPrefix) {
    scene().create("Start panel");  // a second of one name is listed once
    const json all = run("list");
    ASSERT_TRUE(all["ok"]) << all.dump();
    std::vector<std::string> names;
    for (const json& o : all["objects"]) names.push_back(o["name"]);
    // The order is by byte value, which puts capitals ahead of small letters, and not the order of
    // creation.
    EXPECT_EQ(names, (std::vector<std::string>{"Main Camera", "Start panel", "flag", "hidden", "probe"}));
    const json some = run("list Start p");
    ASSERT_EQ(some["objects"].size(), 1u) << some.dump();
    EXPECT_EQ(some["objects"][0]["name"], "Start panel") << "a prefix may hold spaces";
    const json hidden = run("list hid");
    ASSERT_EQ(hidden["objects"].size(), 1u);
    EXPECT_EQ(hidden["objects"][0]["active"], false);
    // Each listed name must be usable as it stands, hidden objects and names with spaces included.
    for (const std::string& name : names) EXPECT_TRUE(run("get " + name)["ok"]) << name;
    EXPECT_TRUE(run("list nobody")["objects"].empty());
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

// Shows a hidden panel when the scene starts, as the battle does with its start panel.
struct ShowOnStart : ComponentOf<ShowOnStart> {
    ObjectRef panel;
    void start() override { panel->setActive(true); }
};

// A menu scene with a label, a live button, a locked button and a hidden panel that is shown by a
// start hook. The counters record which callbacks ran, so a test can tell a delivered click from
// one that had an effect.
class ConsoleInterfaceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        engine.addSystem(std::make_shared<ui::EventSystem>(engine));
        addScene("menu", [this](Engine& e) {
            Object& root = ui::canvas(e.scene(), "Canvas");
            ui::label(root, "Title", "Keepfall", ui::Placement::at({0.5f, 1.0f}, {0, -60}, {400, 60}), 32);
            ui::button(root, "Start", "Start", ui::Placement::at({0.5f, 0.5f}, {0, 0}, {200, 60}), [this] { ++starts; });
            // It shares its counter with "Start", so a click that wrongly got through would raise
            // `starts` to 2.
            ui::button(root, "Locked", "Locked", ui::Placement::at({0.5f, 0.2f}, {0, 0}, {200, 60}), [this] { ++starts; })
                .interactable = false;
            Object& panel = ui::panel(root, "Start panel", ui::Placement::at({0.25f, 0.5f}, {0, 0}, {300, 300}));
            panel.setActive(false);
            // The pointer is kept here because the panel is hidden after the build, and a look-up
            // by name finds active objects only.
            goButton = &ui::button(panel, "Go", "Go", ui::Placement::centered({100, 60}), [this] { ++goes; }).object();
            e.scene().create("Manager").add<ShowOnStart>().panel = &panel;
        });
        load("menu");
        addInterfaceProbes(console);
    }
    json run(const std::string& line) { return json::parse(console.execute(line)); }

    Console console{engine, input, kStep};
    int starts = 0;
    int goes = 0;
    Object* goButton = nullptr;
};

TEST_F(ConsoleInterfaceTest, AClickInTheFirstFrameMeetsTheSceneAsItsStartHooksSetItUp) {
    // Loading has built the scene but no frame has run, so the hook that shows the panel is still
    // waiting. The refusal must not run a frame either, or the next click would no longer fall in
    // the first one.
    EXPECT_FALSE(run("press Go")["ok"]) << "hidden until the scene starts";
    const glm::vec2 go = goButton->get<ui::RectTransform>()->screenRect().center();
    // This press belongs to the very first frame. Start hooks have to run before the pointer is
    // matched against the interface; otherwise the press would miss the still hidden button and
    // `goes` would stay 0.
    input.next(ScriptedInput::mouseDown(go));
    frames(1);
    input.next(ScriptedInput::mouseUp(go));
    frames(1);
    EXPECT_EQ(goes, 1);
}

TEST_F(ConsoleInterfaceTest, PressGoesThroughThePointerToTheButtonAndGetReadsInterfaceParts) {
    const json pressed = run("press Start");
    ASSERT_TRUE(pressed["ok"]) << pressed.dump();
    EXPECT_EQ(starts, 1);
    // The button is anchored at half the screen in both directions with no offset, so its centre
    // is (640, 360) on a 1280 by 720 screen.
    EXPECT_NEAR(pressed["x"].get<double>(), 640.0, 1e-3);
    EXPECT_NEAR(pressed["y"].get<double>(), 360.0, 1e-3);
    // The answer says that the click was delivered, not that the button reacted to it.
    EXPECT_TRUE(run("press Locked")["ok"]);
    EXPECT_EQ(starts, 1) << "a button that cannot be pressed ignores the click";
    EXPECT_EQ(run("get Title")["text"], "Keepfall");
    EXPECT_EQ(run("get Locked")["interactable"], false);
}

TEST_F(ConsoleInterfaceTest, TextReadsAnElementsOwnCaptionOrItsChildsNamedText) {
    EXPECT_EQ(run("text Title")["text"], "Keepfall") << "a label's own text";
    EXPECT_EQ(run("text Start")["text"], "Start") << "a button's caption child";
    EXPECT_EQ(run("text Go")["text"], "Go") << "hidden elements are read too";
    // The panel holds a button that has a caption of its own, yet the answer is an error: the
    // search stops short of texts that belong to nested elements.
    const json panel = run("text Start panel");
    EXPECT_FALSE(panel["ok"]) << panel.dump();
    EXPECT_EQ(panel["error"], "Start panel shows no text");
    EXPECT_FALSE(run("text nobody")["ok"]);
    EXPECT_FALSE(run("text")["ok"]);
}

}  // namespace
}  // namespace kf
