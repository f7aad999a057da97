// The store when the disk does not cooperate: another program holding its lock (writes wait
// in memory), a write that fails inside a batch, a file that can only be read, an empty file.
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/AsUnprivilegedUser.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include <sys/stat.h>

namespace kf {
namespace {

using ::testing::HasSubstr;

// Each test opens several connections to the one path: one to write through, one to hold the lock
// or plant a refusal, and a fresh one to see what really reached the disk. A store's own reads
// can't show that, since they include writes still waiting in memory.
class StoreFailureTest : public ::testing::Test {
protected:
    // Within a test the path stays the same, so a store built later reads what an earlier one left
    // there.
    std::filesystem::path file() const { return dir / "keepfall.db"; }
    // A second connection to the store file, as another program would hold it.
    std::unique_ptr<SqliteDatabase> other() const
    {
        // The caller owns the connection. A temporary `*other()` closes at the end of its
        // statement, while a `holder` keeps its lock until it commits. Open a SqliteStore on the
        // file first, because the SQL run through this connection needs the `entries` table.
        return std::make_unique<SqliteDatabase>(file(), SqliteDatabase::Access::ReadWrite, 0);
    }

    test::TempDir dir;
};

TEST_F(StoreFailureTest, WritesWaitInOrderWhileAnotherProgramHoldsTheLockAndAreKeptWholeWhenItIsFree)
{
    // The temporary store closes at the semicolon, so 40 is on disk before the lock is taken.
    SqliteStore(file()).setInt("gems", 40);
    auto holder = other();
    // IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would take it only at the first
    // write.
    holder->execute("BEGIN IMMEDIATE");
    holder->execute("INSERT INTO entries VALUES ('Username', 'held') ON CONFLICT DO NOTHING");

    SqliteStore store(file());
    EXPECT_EQ(store.getInt("gems"), 40) << "progress read while the lock is held";
    test::LogCapture log;
    store.setInt("gems", 65);
    {
        // The batch ends with its scope. The queue then holds gems 65, followed by gems 25 and
        // unit3 together.
        const KeyValueStore::Batch purchase(store);
        store.setInt("gems", 25);
        store.setInt("unit3", 1);
    }
    // Retrying against a held lock must neither lose the queue nor change its order.
    for (int frame = 0; frame < 3; ++frame) {
        store.keepWaiting();
    }
    EXPECT_TRUE(store.waiting());
    EXPECT_EQ(store.waitingReason(), "another program is holding the save file");
    EXPECT_EQ(store.getInt("gems"), 25) << "reads see the writes that wait";
    EXPECT_EQ(store.getInt("unit3"), 1);
    // A fresh connection still finds 40, which shows that 25 above came from memory.
    EXPECT_EQ(SqliteStore(file()).getInt("gems"), 40);
    EXPECT_EQ(store.unsavedReason(), "") << "waiting writes are not lost ones";
    EXPECT_THAT(log.text(), HasSubstr("writes wait in memory"));

    holder->execute("COMMIT");
    // Nothing tells the store that the lock is free; it finds out on the next call, and that one
    // call must write both batches.
    store.keepWaiting();
    EXPECT_FALSE(store.waiting());
    const SqliteStore reopened(file());
    // Written the other way round, the two batches would leave 65.
    EXPECT_EQ(reopened.getInt("gems"), 25) << "kept in the order written";
    EXPECT_EQ(reopened.getInt("unit3"), 1);
    EXPECT_EQ(store.unsavedReason(), "");
}

TEST_F(StoreFailureTest, ALongQueueIsKeptASliceAtATime)
{
    SqliteStore store(file());
    auto holder = other();
    holder->execute("BEGIN IMMEDIATE");
    // Each setInt outside a Batch counts as a batch of its own. Two full slices and one batch over
    // take three calls: k, k and 1.
    const std::size_t batches = 2 * KeyValueStore::kBatchesPerSlice + 1;
    for (std::size_t n = 0; n < batches; ++n) {
        store.setInt("level" + std::to_string(n), 1);
    }
    holder->execute("COMMIT");
    std::size_t slices = 0;
    // The second condition ends the loop if the store never drains, so a failure shows as a wrong
    // count and not as a hang.
    for (; store.waiting() && slices < batches; ++slices) {
        store.keepWaiting();
    }
    EXPECT_EQ(slices, 3u);
    // The last key was in the third slice, so finding it shows that the tail of the queue was
    // written too.
    EXPECT_EQ(SqliteStore(file()).getInt("level" + std::to_string(batches - 1)), 1);
}

// The lock held to the end: the last try waits up to the store's busy timeout, here
// released from a thread meanwhile, or not released at all.
TEST_F(StoreFailureTest, WritesStillWaitingAtTheEndGetOneBoundedTry)
{
    SqliteStore(file()).setInt("gems", 40);
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released during the last try" : "held past it");
        auto holder = other();
        holder->execute("BEGIN IMMEDIATE");
        test::LogCapture log;
        // Declared outside the inner block, because the store's destructor has to run while the
        // thread is still sleeping, and the join can only come after it.
        std::thread release;
        {
            // The lock is let go after about 100 ms: well inside 20 seconds, while with 50 ms the
            // store gives up with the lock still held.
            SqliteStore store(file(), released ? 20'000 : 50);
            store.setInt("gems", 65);
            // This assertion leaves the test on failure, so it stands before the thread starts;
            // destroying a joinable std::thread ends the program.
            ASSERT_TRUE(store.waiting());
            if (released) {
                release = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    holder->execute("COMMIT");
                });
            }
        }
        if (release.joinable()) {
            release.join();
        } else {
            // With no thread to do it, the lock is let go here, or the write that resets gems
            // below would meet it.
            holder->execute("COMMIT");
        }
        EXPECT_EQ(SqliteStore(file()).getInt("gems"), released ? 65 : 40);
        EXPECT_EQ(log.text().find("could not be saved before closing") != std::string::npos, !released) << log.text();
        // Back to 40 for the next pass, which expects the old value to survive; the first pass
        // left 65.
        SqliteStore(file()).setInt("gems", 40);
    }
}

// Refuses every write of one key, as a full disk refuses a write.
void refuseWritesOf(SqliteDatabase& db, const std::string& key)
{
    // A trigger is part of the database file, so it also applies to the store's own connection.
    // ABORT undoes only the failing statement and leaves the transaction open, so the earlier
    // writes of a batch go away only if the store rolls them back.
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = '" + key +
               "' BEGIN SELECT RAISE(ABORT, 'no room left'); END");
}

TEST_F(StoreFailureTest, ABatchIsKeptWholeOrNotAtAll)
{
    SqliteStore store(file());
    store.setInt("gems", 100);
    {
        const KeyValueStore::Batch purchase(store);
        store.setInt("gems", 30);
        store.setInt("unit3", 1);
        // Looked up through another connection while the batch is open, since the store itself
        // would already show the write.
        EXPECT_EQ(other()->queryInt("SELECT count(*) FROM entries WHERE key = 'unit3'"), 0) << "kept before its end";
    }
    EXPECT_EQ(SqliteStore(file()).getInt("unit3"), 1);

    refuseWritesOf(*other(), "unit4");
    test::LogCapture log;
    {
        const KeyValueStore::Batch purchase(store);
        store.setInt("gems", 0);
        // The refused write sits between two good ones, so both what came before it and what comes
        // after it must be undone.
        store.setInt("unit4", 1);
        EXPECT_EQ(store.getInt("gems"), 0) << "the batch reads its own writes";
        store.setInt("unit5", 1);
    }
    // The null entry stands for a store opened afresh: the same checks run on the live store's
    // view and on the disk, which must agree after the refusal.
    for (const KeyValueStore* s : {static_cast<const KeyValueStore*>(&store), static_cast<const KeyValueStore*>(nullptr)}) {
        const SqliteStore reopened(file());
        const KeyValueStore& read = s ? *s : reopened;
        EXPECT_EQ(read.getInt("gems"), 30);
        EXPECT_FALSE(read.hasKey("unit4"));
        EXPECT_FALSE(read.hasKey("unit5")) << "a write after the failed one in the same batch";
    }
    EXPECT_FALSE(store.waiting()) << "a refused batch is undone, not kept waiting";
    EXPECT_THAT(store.unsavedReason(), HasSubstr("no room left"));
    EXPECT_THAT(log.text(), HasSubstr("unit4"));
}

TEST_F(StoreFailureTest, AWaitingBatchThatIsRefusedTakesTheBatchesQueuedAfterItWithIt)
{
    SqliteStore store(file());
    store.setInt("gems", 100);
    // Planted before the lock is taken, because creating a trigger is itself a write.
    refuseWritesOf(*other(), "unit4");
    auto holder = other();
    holder->execute("BEGIN IMMEDIATE");
    // Three batches wait: gems 90; gems 40 with unit4; gems 10 with unit5. The second is refused,
    // so only 90 may remain.
    store.setInt("gems", 90);
    {
        const KeyValueStore::Batch purchase(store);
        store.setInt("gems", 40);
        store.setInt("unit4", 1);
    }
    {
        const KeyValueStore::Batch purchase(store);
        store.setInt("gems", 10);
        store.setInt("unit5", 1);
    }
    EXPECT_EQ(store.getInt("gems"), 10);
    holder->execute("COMMIT");
    test::LogCapture log;
    store.keepWaiting();
    EXPECT_FALSE(store.waiting());
    for (const KeyValueStore* s : {static_cast<const KeyValueStore*>(&store), static_cast<const KeyValueStore*>(nullptr)}) {
        const SqliteStore reopened(file());
        const KeyValueStore& read = s ? *s : reopened;
        EXPECT_EQ(read.getInt("gems"), 90) << "the batch before the refused one is kept";
        EXPECT_FALSE(read.hasKey("unit4"));
        EXPECT_FALSE(read.hasKey("unit5")) << "paid for with gems the refused batch spent";
    }
    EXPECT_THAT(log.text(), HasSubstr("queued after it are dropped"));
}

TEST_F(StoreFailureTest, AnEmptyFileBecomesAFreshStoreWithAWarning)
{
    // SQLite accepts a file of zero bytes as a new database and raises no error, so the warning
    // has to come from the store.
    test::writeFile(file(), "");
    test::LogCapture log;
    SqliteStore store(file());
    store.setInt("gems", 1);
    EXPECT_THAT(log.text(), HasSubstr("is empty (0 bytes)"));
    EXPECT_EQ(store.unsavedReason(), "");
}

// The folder's mode matters as well as the file's, because SQLite creates its journal or
// write-ahead log beside the database.
struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
};

class ReadOnlyStoreTest : public StoreFailureTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, ShowsTheProgressAndTheRunsOwnWritesAndSaysTheyAreNotKept)
{
    {
        SqliteStore store(file());
        store.setInt("SavedLevel1", 1);
        store.setInt("gems", 45);
    } // closing folds the write-ahead log into the file
    chmod(file().c_str(), GetParam().fileMode);
    chmod(dir.path().c_str(), GetParam().folderMode);
    // As root this runs in a forked child, where a failed EXPECT would not reach the parent's
    // results. The outcome therefore travels as one bool through the exit status, and the details
    // go to stderr.
    const int status = test::asUnprivilegedUser([&] {
        SqliteStore store(file());
        store.setInt("gems", 0);
        store.setInt("SavedLevel2", 1);
        const bool held = store.readOnly() && store.getInt("SavedLevel1") == 1 && store.getInt("SavedLevel2") == 1 &&
                          store.getInt("gems") == 0 && !store.waiting() &&
                          store.unsavedReason().find("will not be kept") != std::string::npos;
        if (!held) {
            std::cerr << "read only " << store.readOnly() << ", gems " << store.getInt("gems") << ", reason '"
                      << store.unsavedReason() << "'\n";
        }
        return held;
    });
    // Writable again so that the files in the folder can be deleted; that takes write permission
    // on the folder, not on the files.
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SqliteStore(file()).getInt("gems"), 45) << "the run's writes are not kept";
    // A missing key reads as 0.
    EXPECT_EQ(SqliteStore(file()).getInt("SavedLevel2"), 0);
}

// The owner's digit decides in a plain run, the last digit when root has switched to another user.
// Both refuse the write in each case: 0444 and 0555 have no write bit, and 0644 or 0755 give it to
// the owner only.
INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0755},
                                           ReadOnlyCase{"ReadOnlyFolder", 0644, 0555},
                                           ReadOnlyCase{"Both", 0444, 0555}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kf
