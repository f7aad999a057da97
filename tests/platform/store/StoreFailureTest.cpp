// The store when the disk does not cooperate: another program holding its lock, a write
// that fails inside a batch, a file that can only be read, an empty file.
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kf {
namespace {

using ::testing::HasSubstr;

class StoreFailureTest : public ::testing::Test {
protected:
    // The path is the same on every call, so all the stores and connections of one test meet in
    // one file.
    std::filesystem::path file() const { return dir / "keepfall.db"; }
    // A second connection to the store file, as another program would hold it.
    std::unique_ptr<SqliteDatabase> other() const
    {
        return std::make_unique<SqliteDatabase>(file(), SqliteDatabase::Access::ReadWrite, 0);
    }

    test::TempDir dir;
};

TEST_F(StoreFailureTest, AStoreLockedByAnotherProgramOpensAtOnceAndAWriteWaitsForTheLock)
{
    // This temporary store closes at the end of the statement, so the file and its entries table
    // exist before the second connection uses them.
    SqliteStore(file()).setInt("gems", 40);
    auto holder = other();
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the lock
    // is held before the store below opens.
    holder->execute("BEGIN IMMEDIATE");
    holder->execute("INSERT INTO entries VALUES ('Username', 'held') ON CONFLICT DO NOTHING");

    SqliteStore store(file());
    EXPECT_EQ(store.getInt("gems"), 40) << "progress read while the lock is held";
    // The lock has to be released from another thread, because the setInt below blocks this one
    // until the COMMIT comes.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        holder->execute("COMMIT");
    });
    store.setInt("gems", 65);
    // Joining comes before any check and before holder goes away: the thread uses holder, and
    // destroying a std::thread that is still joinable ends the process.
    release.join();
    EXPECT_EQ(store.unsavedReason(), "");
    EXPECT_EQ(SqliteStore(file()).getInt("gems"), 65);
}

TEST_F(StoreFailureTest, ALockHeldPastTheBusyTimeoutLosesTheWriteAndSaysSo)
{
    SqliteStore store(file(), 50);
    store.setInt("gems", 40);
    auto holder = other();
    holder->execute("BEGIN IMMEDIATE");
    test::LogCapture log;
    // The COMMIT comes later on this same thread, so no amount of waiting can succeed here and the
    // write has to run into its timeout.
    store.setInt("gems", 65);
    EXPECT_EQ(store.getInt("gems"), 40);
    EXPECT_EQ(store.unsavedReason(), "another program is holding the save file");
    EXPECT_THAT(log.text(), HasSubstr("database is locked"));

    holder->execute("COMMIT");
    store.setInt("gems", 70);
    EXPECT_EQ(SqliteStore(file()).getInt("gems"), 70) << "writes go on once the lock is free";
}

// Refuses every write of one key, as a full disk refuses a write.
void refuseWritesOf(SqliteDatabase& db, const std::string& key)
{
    // A trigger belongs to the database file, so it also acts on connections other than the one
    // that created it. RAISE(ABORT) undoes only the refused statement and leaves the transaction
    // open, so undoing the earlier writes of a batch is left to the store.
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = '" + key +
               "' BEGIN SELECT RAISE(ABORT, 'no room left'); END");
}

TEST_F(StoreFailureTest, ABatchIsKeptWholeOrNotAtAll)
{
    SqliteStore store(file());
    store.setInt("gems", 100);
    {
        // The braces decide when the batch ends: its writes reach the file when purchase is
        // destroyed. Until then another connection sees only committed data, so it counts 0 rows
        // for unit3.
        const KeyValueStore::Batch purchase(store);
        store.setInt("gems", 30);
        store.setInt("unit3", 1);
        EXPECT_EQ(other()->queryInt("SELECT count(*) FROM entries WHERE key = 'unit3'"), 0) << "kept before its end";
    }
    EXPECT_EQ(SqliteStore(file()).getInt("unit3"), 1);

    refuseWritesOf(*other(), "unit4");
    test::LogCapture log;
    {
        const KeyValueStore::Batch purchase(store);
        // The trigger lets this write through. When unit4 is then refused, gems goes back to 30,
        // the value kept by the first batch, and not to 100.
        store.setInt("gems", 0);
        store.setInt("unit4", 1);
        EXPECT_EQ(store.getInt("gems"), 30) << "the first write is undone as soon as the second fails";
        // The trigger would accept unit5, so it can be missing afterwards only because its batch
        // had already failed.
        store.setInt("unit5", 1);
    }
    // The first pass asks the live store; the null pointer of the second selects a freshly opened
    // one. Both what the store answers and what the file holds are checked this way.
    for (const KeyValueStore* s : {static_cast<const KeyValueStore*>(&store), static_cast<const KeyValueStore*>(nullptr)}) {
        const SqliteStore reopened(file());
        const KeyValueStore& read = s ? *s : reopened;
        EXPECT_EQ(read.getInt("gems"), 30);
        EXPECT_FALSE(read.hasKey("unit4"));
        EXPECT_FALSE(read.hasKey("unit5")) << "a write after the failed one in the same batch";
    }
    EXPECT_THAT(store.unsavedReason(), HasSubstr("no room left"));
    EXPECT_THAT(log.text(), HasSubstr("unit4"));
}

TEST_F(StoreFailureTest, AnEmptyFileBecomesAFreshStoreWithAWarning)
{
    // SQLite takes a file of zero bytes for a new database and does not complain, so the warning
    // has to come from the store.
    test::writeFile(file(), "");
    test::LogCapture log;
    SqliteStore store(file());
    store.setInt("gems", 1);
    EXPECT_THAT(log.text(), HasSubstr("is empty (0 bytes)"));
    EXPECT_EQ(store.unsavedReason(), "");
}

// Runs `check` as a user without privileges, where permissions hold (root ignores them).
// Returns its exit status: 0 when every check held.
int asUnprivilegedUser(const std::function<bool()>& check)
{
    if (geteuid() != 0) {
        return check() ? 0 : 1;
    }
    // The child gives up root for good, so the test process itself keeps its rights.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        // _exit keeps the child from returning into the test runner, and from running the exit
        // handlers it shares with the parent.
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, so a crash cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
};

class ReadOnlyStoreTest : public StoreFailureTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, ShowsTheProgressAndSaysItIsNotKept)
{
    {
        SqliteStore store(file());
        store.setInt("SavedLevel1", 1);
        store.setInt("gems", 45);
    } // closing folds the write-ahead log into the file
    chmod(file().c_str(), GetParam().fileMode);
    // mkdtemp creates the folder with mode 0700, so this also lets the unprivileged child in to
    // read.
    chmod(dir.path().c_str(), GetParam().folderMode);
    const int status = asUnprivilegedUser([&] {
        SqliteStore store(file());
        store.setInt("gems", 0);
        const bool held = store.readOnly() && store.getInt("SavedLevel1") == 1 && store.getInt("gems") == 45 &&
                          store.unsavedReason().find("cannot be written") != std::string::npos;
        // A failed EXPECT in the forked child would not reach the parent, so the child prints the
        // values and reports through its exit status.
        if (!held) {
            std::cerr << "read only " << store.readOnly() << ", gems " << store.getInt("gems") << ", reason '"
                      << store.unsavedReason() << "'\n";
        }
        return held;
    });
    // Deleting a file needs write permission on its folder, so without this TempDir could not
    // clean up.
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SqliteStore(file()).getInt("gems"), 45);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0755},
                                           ReadOnlyCase{"ReadOnlyFolder", 0644, 0555},
                                           ReadOnlyCase{"Both", 0444, 0555}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kf
