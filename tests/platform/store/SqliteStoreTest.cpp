/*
 * Tests the file-backed store on real files: values that outlive a reopen or a killed process, bad
 * files that are set aside, and the fallback to memory. Many tests open a store in an inner block,
 * so that its destructor closes the file before the test reopens, compares or cuts it. Log output
 * is captured where the store is expected to report what it did.
 */
#include "platform/store/OpenStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kf {
namespace {

using ::testing::HasSubstr;

class SqliteStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir / "keepfall.db"; }
    // Set-aside files are numbered from 1, in the order they were moved.
    std::filesystem::path aside(int n) const { return dir / ("keepfall.db.corrupt-" + std::to_string(n)); }

    test::TempDir dir;
};

TEST_F(SqliteStoreTest, ValuesAndTheirTypesPersistAcrossReopening)
{
    {
        SqliteStore store(file());
        store.setInt("SavedLevel75", 1);
        store.setFloat("camMoveSpeed", 1.0f);
        store.setFloat("volume", 0.3f);
        store.setString("CurrentLevel", "42");
    }
    SqliteStore store(file());
    EXPECT_EQ(store.getInt("SavedLevel75"), 1);
    EXPECT_EQ(store.getFloat("camMoveSpeed"), 1.0f);
    EXPECT_EQ(store.getFloat("volume"), 0.3f);
    EXPECT_EQ(store.getString("CurrentLevel"), "42");
    // A whole-number float comes back as a float, not as an integer.
    test::LogCapture log;
    EXPECT_EQ(store.getInt("camMoveSpeed"), 0);
    EXPECT_THAT(log.text(), HasSubstr("holds a float"));
}

TEST_F(SqliteStoreTest, DeleteAllPersists)
{
    {
        SqliteStore store(file());
        store.setInt("gems", 300);
        store.deleteAll();
    }
    SqliteStore store(file());
    EXPECT_FALSE(store.hasKey("gems"));
}

TEST_F(SqliteStoreTest, AWriteThatReturnedSurvivesTheProgramBeingKilled)
{
    // The child opens its own store after the fork, so no SQLite connection is shared between the
    // two processes.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SqliteStore store(file());
        store.setInt("gems", 1234);
        store.setString("Username", "Ada");
        // SIGKILL can't be caught, so no destructor or orderly close runs in the child; only what
        // the two writes had already handed over can be found later.
        raise(SIGKILL);
    }
    int status = 0;
    // Waiting first makes sure the child is gone before the file is reopened. The next check
    // confirms that it died from a signal and didn't exit normally.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStore store(file());
    EXPECT_EQ(store.getInt("gems"), 1234);
    EXPECT_EQ(store.getString("Username"), "Ada");
}

TEST_F(SqliteStoreTest, UsesAWriteAheadLog)
{
    SqliteStore store(file());
    store.setInt("gems", 1);
    // Checked while the store is open, because SQLite normally removes this file when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(dir / "keepfall.db-wal"));
}

TEST_F(SqliteStoreTest, CreatesTheDataDirectory)
{
    // Two directory levels are missing, so creating just the last one wouldn't be enough.
    const std::filesystem::path nested = dir / "xdg" / "keepfall" / "keepfall.db";
    SqliteStore store(nested);
    store.setInt("gems", 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
}

// Bad files of several kinds; each is moved aside byte for byte and a working store replaces it.
struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

void writeGarbage(const std::filesystem::path& file)
{
    std::string bytes;
    for (int i = 0; i < 8192; ++i) {
        // A fixed formula gives the same bytes on each run. They start with 0 and 138, which is
        // not how an SQLite file begins.
        bytes.push_back(static_cast<char>((i * 7919) % 251));
    }
    test::writeFile(file, bytes);
}

// Makes a database that SQLite itself can read but that has a different table, so the store has to
// reject it by its contents.
void writeForeignDatabase(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 3);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void writeTruncatedStore(const std::filesystem::path& file)
{
    {
        SqliteStore store(file);
        for (int i = 1; i <= 400; ++i) {
            store.setString("SavedLevel" + std::to_string(i), std::string(100, 'x'));
        }
    }
    // Cutting comes after the block has closed the store, when SQLite has folded its log into the
    // main file. The 400 values alone take 40,000 bytes, so 3,000 keep the file header but lose
    // most of the data.
    std::filesystem::resize_file(file, 3000);
}

class BadStoreFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFileTest, IsMovedAsideAndAFreshStoreWorks)
{
    GetParam().make(file());
    // Read before the store opens, because opening moves the file away.
    const std::string original = test::readFile(file());

    test::LogCapture log;
    {
        SqliteStore store(file());
        // The truncated file once held this key, so its absence shows that the store starts empty
        // and doesn't salvage entries.
        EXPECT_FALSE(store.hasKey("SavedLevel1"));
        store.setInt("gems", 9);
        EXPECT_EQ(store.getInt("gems"), 9);
    }
    EXPECT_EQ(test::readFile(aside(1)), original);
    EXPECT_THAT(log.text(), HasSubstr("is not a valid Keepfall store"));
    EXPECT_THAT(log.text(), HasSubstr(aside(1).string()));

    // The fresh store is a valid one: reopening keeps it and moves nothing more aside.
    SqliteStore reopened(file());
    EXPECT_EQ(reopened.getInt("gems"), 9);
    EXPECT_FALSE(std::filesystem::exists(aside(2)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadStoreFileTest,
                         ::testing::Values(BadFile{"Garbage", writeGarbage},
                                           BadFile{"ForeignDatabase", writeForeignDatabase},
                                           BadFile{"TruncatedStore", writeTruncatedStore}),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, EarlierSetAsideFilesAreKept)
{
    writeGarbage(file());
    { SqliteStore store(file()); }
    // The first open left a new store under this name. Overwriting it forces a second move, which
    // must take number 2 and leave number 1 alone.
    test::writeFile(file(), "second bad file");
    { SqliteStore store(file()); }
    EXPECT_TRUE(std::filesystem::exists(aside(1)));
    EXPECT_EQ(test::readFile(aside(2)), "second bad file");
}

TEST(OpenStoreTest, KeepsTheStoreInTheDataDirectory)
{
    test::TempDir dir;
    {
        // The data directory doesn't exist yet, so openStore has to create it. The block closes
        // the store before the file is looked for.
        auto store = openStore(dir / "data");
        store->setInt("gems", 12);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "keepfall.db"));
    EXPECT_EQ(openStore(dir / "data")->getInt("gems"), 12);
}

TEST(OpenStoreTest, FallsBackToMemoryWhenNoFileCanBeOpened)
{
    test::TempDir dir;
    // A regular file takes the directory's name, so no database can be created beneath it.
    test::writeFile(dir / "occupied", "a file where the data directory should be");
    test::LogCapture log;
    auto store = openStore(dir / "occupied");
    store->setInt("gems", 3);
    // The store still works for the session, and the reason for not saving is available from the
    // store as well as in the log.
    EXPECT_EQ(store->getInt("gems"), 3);
    EXPECT_THAT(log.text(), HasSubstr("will not be saved"));
    EXPECT_THAT(store->unsavedReason(), HasSubstr("no save file can be used"));
    // The file in the way is left as it was, not moved aside like a bad store.
    EXPECT_EQ(test::readFile(dir / "occupied"), "a file where the data directory should be");
}

} // namespace
} // namespace kf
