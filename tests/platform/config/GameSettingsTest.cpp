/*
 * Checks how settings travel between keepfall.toml and the settings struct, and that loading gives
 * a usable struct whatever it finds in the data directory. Each test has a temporary directory of
 * its own, puts a file there or leaves it empty, loads, and compares the whole struct with one
 * built by hand. Warnings are read from a log capture, which has to exist before the load that
 * should write them.
 */
#include "platform/config/GameSettings.h"
#include "platform/config/SettingsTable.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kf {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class GameSettingsTest : public ::testing::Test {
protected:
    // The loaded struct carries the directory it came from, so the expected one needs it too or no
    // comparison would hold.
    GameSettings defaults() const
    {
        GameSettings settings;
        settings.dataDir = dir.path();
        return settings;
    }
    std::filesystem::path file() const { return dir / "keepfall.toml"; }

    test::TempDir dir;
};

TEST_F(GameSettingsTest, FirstRunWritesTheDefaultsAndLaterRunsReadThemBack)
{
    EXPECT_EQ(GameSettings::load(dir.path()), defaults());
    const std::string written = test::readFile(file());
    EXPECT_THAT(written, HasSubstr("host = '127.0.0.1'"));
    // The game looks for the room server where the server listens by default.
    EXPECT_THAT(written, HasSubstr("port = " + std::to_string(proto::kDefaultServerPort)));
    EXPECT_THAT(written, HasSubstr("store_page = 'https://example.com/keepfall'"));

    // Opened only after the first load, so it holds just what the second one logs.
    test::LogCapture log;
    EXPECT_EQ(GameSettings::load(dir.path()), defaults());
    // Loading a good file must not write it again.
    EXPECT_EQ(test::readFile(file()), written);
    EXPECT_THAT(log.text(), Not(HasSubstr("warn")));
}

TEST_F(GameSettingsTest, EveryFieldIsReadFromItsOwnKey)
{
    // Distinct values everywhere, so two fields sharing a key or a key read into the wrong
    // field cannot go unnoticed.
    GameSettings custom = defaults();
    custom.storePageUrl = "https://example.org/a";
    custom.moreGamesUrl = "https://example.org/b";
    custom.moreGamesQuitUrl = "https://example.org/c";
    custom.privacyPolicyUrl = "https://example.org/d";
    custom.shareSubject = "e";
    custom.shareBody = "f";
    custom.videoGameId = "g";
    custom.videoPlacement = "h";
    custom.bannerUnitId = "i";
    custom.interstitialUnitId = "j";
    custom.roomServerHost = "127.0.0.2";
    custom.roomServerPort = 4000;
    custom.applicationId = "k";
    custom.region = "l";
    custom.gameVersion = "m";
    std::ostringstream text;
    text << settingsToToml(custom);
    test::writeFile(file(), text.str());

    // The text passes through the writer and the reader, so a field that either of them leaves out
    // fails here.
    EXPECT_EQ(GameSettings::load(dir.path()), custom);
}

struct BadValue {
    const char* toml;
    const char* warning;
};

TEST_F(GameSettingsTest, ABadValueKeepsItsDefaultAndTheRestStillApplies)
{
    // The port must be an unquoted integer within range: 0, -5 and 70000 are refused, and so is
    // 27651.0, which is whole in value but a float in TOML.
    const BadValue cases[] = {
        {"[room]\nport = '27651'\n", "room.port must be a whole number"},
        {"[room]\nport = 0\n", "room.port must be a whole number"},
        {"[room]\nport = 70000\n", "room.port must be a whole number"},
        {"[room]\nport = -5\n", "room.port must be a whole number"},
        {"[room]\nport = 27651.0\n", "room.port must be a whole number"},
        {"[room]\nhost = 127\n", "room.host must be a text"},
        {"[links]\nstore_page = true\n", "links.store_page must be a text"},
        {"[ads]\nbanner_unit_id = ['a', 'b']\n", "ads.banner_unit_id must be a text"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.toml);
        test::writeFile(file(), std::string("[share]\nsubject = 'Join me'\n\n") + c.toml);
        test::LogCapture log;
        GameSettings expected = defaults();
        expected.shareSubject = "Join me";
        EXPECT_EQ(GameSettings::load(dir.path()), expected);
        EXPECT_THAT(log.text(), HasSubstr(c.warning));
        EXPECT_THAT(log.text(), HasSubstr("keepfall.toml:5"));
    }
}

TEST_F(GameSettingsTest, UnknownKeysAreIgnoredWithAWarning)
{
    // Three kinds of unknown names: a key outside any table, a key in a known table, and a whole
    // table, which is reported by its own name. The loose key has to come first, because TOML
    // counts a key after a header as part of that table.
    test::writeFile(file(), "volume = 3\n"
                            "[links]\nstore_pag = 'https://example.org/typo'\nprivacy_policy = 'https://example.org/p'\n"
                            "[cheats]\ngold = 1000\n");
    test::LogCapture log;
    GameSettings expected = defaults();
    expected.privacyPolicyUrl = "https://example.org/p";
    EXPECT_EQ(GameSettings::load(dir.path()), expected);
    EXPECT_THAT(log.text(), HasSubstr("unknown setting \"volume\""));
    EXPECT_THAT(log.text(), HasSubstr("unknown setting \"links.store_pag\""));
    EXPECT_THAT(log.text(), HasSubstr("unknown setting \"cheats\""));
}

TEST_F(GameSettingsTest, ABrokenFileIsReportedAndLeftAsTheUserWroteIt)
{
    const std::string broken = "[links\nstore_page = 'https://example.org/mine'\n";
    test::writeFile(file(), broken);
    test::LogCapture log;
    EXPECT_EQ(GameSettings::load(dir.path()), defaults());
    EXPECT_THAT(log.text(), HasSubstr("cannot be read (line 1"));
    // Writing the defaults over it would lose what the user typed.
    EXPECT_EQ(test::readFile(file()), broken);
}

TEST_F(GameSettingsTest, AnUnwritableDataDirectoryStillGivesTheDefaults)
{
    // A plain file stands where the directory should be, so no settings file can be made beneath
    // it.
    test::writeFile(dir / "occupied", "");
    test::LogCapture log;
    GameSettings expected = defaults();
    // The struct still names the directory that was asked for, even though nothing could be
    // written there.
    expected.dataDir = dir / "occupied";
    EXPECT_EQ(GameSettings::load(dir / "occupied"), expected);
    EXPECT_THAT(log.text(), HasSubstr("cannot write the defaults"));
}

} // namespace
} // namespace kf
