// The keys of the desktop controls in keepfall.toml: a hand-edited file is
// taken key by key, a refused entry keeping its default with a warning, and
// saving new bindings changes only the [keys] lines of the file.
#include "platform/config/GameSettings.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kf {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the key bindings through their whole path: text in a settings file, GameSettings::load,
// KeyBindings, saveKeys back to the file, and applyPanKeys into Input. The file tests write a file
// into the fixture's temporary directory, load from that directory and compare both the settings
// and the file's exact text afterwards. Clashing or reserved keys are refused at two doors, on
// loading with a logged warning and on rebind with a returned message, and in both the control
// ends on its default here. Saving depends on a load before it, since settings that came from no
// file have nowhere to go.
class KeyBindingsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir / "keepfall.toml"; }
    static KeyBindings bound(const std::map<Control, Key>& changed) {
        KeyBindings keys;
        // Uses set and not rebind, because a swap passes through a moment when two controls share
        // a key, which rebind would refuse.
        for (const auto& [control, key] : changed) keys.set(control, key);
        return keys;
    }

    // GoogleTest makes a new fixture for each test, so no test sees another's file.
    test::TempDir dir;
};

// What a player's own file holds around its [keys]: all of it must still apply.
constexpr const char* kAround = "# my settings\n"
                                "[links]\n"
                                "privacy_policy = 'https://example.org/p'\n"
                                "[room]\n"
                                "port = 4000\n";

TEST_F(KeyBindingsTest, AHandEditedFileIsRefusedKeyByKeyWithAWarningAndTheDefaultUsed)
{
    // Clashes are judged on the bindings as a whole, not entry by entry. Swapping x and space is
    // fine because the end result has no clash. One refusal can cause another: selection_mode =
    // 'x' meets clear_selection's default and falls back to space, and only then does frame_stats
    // = 'space' clash and fall back to f3.
    const struct {
        const char* name;
        std::string entries;  // after "[keys]" on line 6
        std::map<Control, Key> bound;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a key of one's own", "pan_left = 'j'\n", {{Control::PanLeft, Key::J}}, {}},
        {"an unknown key name", "pan_left = 'j'\nclear_selection = 'banana'\n", {{Control::PanLeft, Key::J}},
         {"keepfall.toml:8: keys.clear_selection: no key is called \"banana\"; keeping the default (x)"}},
        {"not a text", "pan_left = 5\n", {}, {"keepfall.toml:7: keys.pan_left: must be a key name in quotes; keeping the default (a)"}},
        {"the back key", "selection_mode = 'escape'\n", {}, {"keys.selection_mode: Escape is the back key; keeping the default (space)"}},
        {"an arrow key", "pan_back = 'down'\n", {}, {"keys.pan_back: The arrow keys always move the camera; keeping the default (s)"}},
        {"one key for two controls: both refused", "selection_mode = 'q'\nclear_selection = 'q'\nframe_stats = 'f5'\n",
         {{Control::FrameStats, Key::F5}},
         {"keepfall.toml:7: keys.selection_mode: q is the key of clear_selection too; keeping the default (space)",
          "keepfall.toml:8: keys.clear_selection: q is the key of selection_mode too; keeping the default (x)"}},
        {"a key another control keeps by default", "frame_stats = 'space'\n", {},
         {"keys.frame_stats: space is the key of selection_mode too; keeping the default (f3)"}},
        {"a default taken back frees nothing for a binding on it", "selection_mode = 'x'\nframe_stats = 'space'\n", {},
         {"keys.selection_mode: x is the key of clear_selection too", "keys.frame_stats: space is the key of selection_mode too"}},
        {"two controls swapping keys", "selection_mode = 'x'\nclear_selection = 'space'\n",
         {{Control::SelectionMode, Key::X}, {Control::ClearSelection, Key::Space}}, {}},
        {"an unknown control", "jump = 'k'\npan_right = 'l'\n", {{Control::PanRight, Key::L}}, {"unknown setting \"keys.jump\" ignored"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(kAround) + "[keys]\n" + c.entries;
        test::writeFile(file(), text);
        // The capture has to start before the load, which is when the warnings are written.
        test::LogCapture log;
        const GameSettings loaded = GameSettings::load(dir.path());
        // Compares the whole set, so a refused entry must be back on its default and no other
        // control may have moved.
        EXPECT_EQ(loaded.keys, bound(c.bound));
        for (const std::string& warning : c.warnings) EXPECT_THAT(log.text(), HasSubstr(warning));
        if (c.warnings.empty()) {
            EXPECT_THAT(log.text(), Not(HasSubstr("warn")));
        }
        // Nothing else is lost: the rest applies and the file stays as written.
        EXPECT_EQ(loaded.privacyPolicyUrl, "https://example.org/p");
        EXPECT_EQ(loaded.roomServerPort, 4000);
        EXPECT_EQ(test::readFile(file()), text);
    }
}

// A number out of its range is refused the same way; an entry with bounds (the
// port here) keeps its default and the rest of the file applies.
TEST_F(KeyBindingsTest, ANumberOutOfItsRangeKeepsItsDefaultBesideTheKeys)
{
    // 70000 cut to 16 bits would be 4464, a believable port, so the range has to be checked on the
    // full number.
    const std::string text = "[room]\nport = 70000\nhost = 'example.org'\n[keys]\npan_left = 'j'\n";
    test::writeFile(file(), text);
    test::LogCapture log;
    const GameSettings loaded = GameSettings::load(dir.path());
    // Compared with a fresh GameSettings, so the test still holds if the default port changes.
    EXPECT_EQ(loaded.roomServerPort, GameSettings{}.roomServerPort);
    EXPECT_EQ(loaded.roomServerHost, "example.org");
    EXPECT_EQ(loaded.keys.key(Control::PanLeft), Key::J);
    EXPECT_THAT(log.text(), HasSubstr("keepfall.toml:2: room.port must be a whole number from 1 to 65535; keeping the default"));
    EXPECT_EQ(test::readFile(file()), text);
}

TEST_F(KeyBindingsTest, SavingChangesOnlyTheKeysLinesOfTheFile)
{
    // All seven controls are written, those on their defaults too. In the second case the two
    // lines present keep their places and the player's comment stays, while the five missing keys
    // go in after the last entry, ahead of the blank line and [room], so that they still belong to
    // [keys].
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"a file with no keys yet gets a [keys] table at its end", std::string(kAround),
         std::string(kAround) +
             "\n[keys]\npan_left = \"j\"\npan_right = \"d\"\npan_forward = \"w\"\npan_back = \"s\"\n"
             "selection_mode = \"q\"\nclear_selection = \"x\"\nframe_stats = \"f3\"\n"},
        {"keys it has are rewritten in place, new ones end its table, a refused one is overwritten",
         "[keys]\n# mine\npan_left = 'k'   \nclear_selection = 'banana'\n\n[room]\nport = 4000\n",
         "[keys]\n# mine\npan_left = \"j\"\nclear_selection = \"x\"\npan_right = \"d\"\npan_forward = \"w\"\npan_back = \"s\"\n"
         "selection_mode = \"q\"\nframe_stats = \"f3\"\n\n[room]\nport = 4000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(file(), c.before);
        GameSettings settings = GameSettings::load(dir.path());
        // rebind returns the reason for a refusal, so an empty result means the key was taken.
        ASSERT_FALSE(settings.keys.rebind(Control::PanLeft, Key::J));
        ASSERT_FALSE(settings.keys.rebind(Control::SelectionMode, Key::Q));
        EXPECT_EQ(settings.saveKeys(), std::nullopt);
        EXPECT_EQ(test::readFile(file()), c.after);
        // Loading again must give equal settings in every compared field, which shows that the
        // saved text is read back as it was meant.
        EXPECT_EQ(GameSettings::load(dir.path()), settings);
    }
}

TEST_F(KeyBindingsTest, AFileThatCannotBeReadIsNotWrittenOver)
{
    const std::string broken = "[links\nstore_page = 'https://example.org/mine'\n";
    test::writeFile(file(), broken);
    GameSettings settings = GameSettings::load(dir.path());
    // A failed load still leaves settings that can be changed in memory; only the saving is
    // refused.
    ASSERT_FALSE(settings.keys.rebind(Control::PanLeft, Key::J));
    const auto refused = settings.saveKeys();
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "keepfall.toml cannot be read (line 1), so this holds for this run only.");
    EXPECT_EQ(test::readFile(file()), broken);
    EXPECT_EQ(GameSettings{}.saveKeys(), "Settings are kept for this run only.");  // none came from a file
}

TEST_F(KeyBindingsTest, ARebindingIsRefusedWithAMessageForAKeyInUseOrKept)
{
    // A missing refusal means the key is accepted. Giving a control the key it already has is no
    // clash with itself.
    const struct {
        Control control;
        Key key;
        std::optional<std::string> refusal;
    } cases[] = {{Control::ClearSelection, Key::Space, "Space is already used for Selection mode."},
                 {Control::PanLeft, Key::F3, "F3 is already used for Frame display."},
                 {Control::FrameStats, Key::Escape, "Escape is the back key."},
                 {Control::PanLeft, Key::Left, "The arrow keys always move the camera."},
                 {Control::SelectionMode, Key::Space, std::nullopt},  // its own key again
                 {Control::ClearSelection, Key::Delete, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(controlInfo(c.control).label) + " on " + keyLabel(c.key));
        // New bindings for each case, so a key taken in one cannot cause a refusal in the next.
        KeyBindings keys;
        EXPECT_EQ(keys.rebind(c.control, c.key), c.refusal);
        // A refused rebind must leave the control where it was, which is its default here.
        EXPECT_EQ(keys.key(c.control), c.refusal ? controlInfo(c.control).defaultKey : c.key);
        // Only the Delete case has moved a key off its default, so that is where the reset has
        // something to undo.
        keys.resetToDefaults();
        EXPECT_EQ(keys, KeyBindings{});
    }
}

TEST_F(KeyBindingsTest, ThePanControlsAreTheInputsAxesBesideTheArrows)
{
    KeyBindings keys;
    ASSERT_FALSE(keys.rebind(Control::PanLeft, Key::J));
    ASSERT_FALSE(keys.rebind(Control::PanForward, Key::I));
    Input input;
    // Applied once, after the rebinding; the axes then hold through all the frames below.
    applyPanKeys(keys, input);
    const struct {
        // A and W give 0 because their controls moved to J and I, while D still pans right by
        // default and the arrows work whatever is bound.
        Key held;
        float horizontal, vertical;
    } cases[] = {{Key::J, -1, 0}, {Key::A, 0, 0}, {Key::Left, -1, 0}, {Key::D, 1, 0}, {Key::I, 0, 1}, {Key::W, 0, 0}, {Key::Up, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(keyLabel(c.held));
        input.beginFrame({{InputEvent::Type::KeyDown, c.held}});
        // The axis is at its full value in the very frame the key goes down, with no easing in.
        EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical);
        // Releases the key before the next case; with J still held, D would not be tested alone.
        input.beginFrame({{InputEvent::Type::KeyUp, c.held}});
    }
}

} // namespace
} // namespace kf
