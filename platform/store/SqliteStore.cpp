/*
 * Keeps the key-value store in a SQLite table, using three statements prepared once and run again
 * for each call. The base class calls load for a key it holds no newer write of, and keep for each
 * queued batch. A batch runs inside one transaction, and keep turns success, a held lock or
 * another failure into the outcome that decides what happens to the queue. A file open for reading
 * only sends the writes back to be held for the run.
 */
#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteError.h"
#include "platform/store/StoreFile.h"

#include <spdlog/spdlog.h>

#include <sqlite3.h>

#include <type_traits>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kf {

namespace {

// Picks the SQLite type from the variant's alternative. Both widenings are exact, so narrowing the
// number again, as load does, gives the same value.
void bindValue(SqliteStatement::Run& run, int index, const StoredValue& value)
{
    std::visit([&](const auto& typed) {
        using T = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
            run.bind(index, static_cast<std::int64_t>(typed));
        } else if constexpr (std::is_same_v<T, float>) {
            run.bind(index, static_cast<double>(typed));
        } else {
            run.bind(index, std::string_view(typed));
        }
    }, value);
}

} // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, int busyTimeoutMs)
    : SqliteStore(openStoreFile(file, busyTimeoutMs), busyTimeoutMs)
{
}

// The statements need the open handle, so db_ has to be initialised before them; they take it from
// db_ because file.db has been moved from.
SqliteStore::SqliteStore(StoreFile file, int busyTimeoutMs)
    : db_(std::move(file.db)),
      readOnly_(file.readOnly),
      busyTimeoutMs_(busyTimeoutMs),
      select_(db_->handle(), "SELECT value FROM entries WHERE key = ?1"),
      upsert_(db_->handle(), "INSERT INTO entries (key, value) VALUES (?1, ?2)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
      clear_(db_->handle(), "DELETE FROM entries")
{
    // A write tried from a frame must not hold it: the lock is taken at once or not at all.
    db_->setBusyTimeout(0);
    if (readOnly_) {
        notKept("the save file can only be read, so this run's progress will not be kept");
    }
}

SqliteStore::~SqliteStore()
{
    if (!waiting()) {
        return;
    }
    // Closing may wait for a lock, unlike a write during a frame, so the full timeout is restored
    // first.
    db_->setBusyTimeout(busyTimeoutMs_);
    // Has to run in this destructor: by the time the base class's runs, the virtual keep no longer
    // reaches this class.
    lastAttempt();
}

std::optional<StoredValue> SqliteStore::load(std::string_view key) const
{
    try {
        auto run = select_.run();
        run.bind(1, key);
        if (!run.step()) {
            return std::nullopt;
        }
        // The type of the stored value itself decides the alternative, which is how a read with
        // the wrong type is noticed later.
        switch (run.columnType(0)) {
        case SQLITE_INTEGER: return static_cast<std::int32_t>(run.columnInt(0));
        case SQLITE_FLOAT: return static_cast<float>(run.columnDouble(0));
        case SQLITE_TEXT: return run.columnText(0);
        default:
            spdlog::error("store: key \"{}\" holds a value of no known type; reading it as absent", key);
            return std::nullopt;
        }
    } catch (const SqliteError& error) {
        spdlog::error("store: cannot read key \"{}\": {}", key, error.what());
        return std::nullopt;
    }
}

KeyValueStore::Outcome SqliteStore::keep(const Writes& writes)
{
    if (readOnly_) {
        return Outcome::ThisRunOnly; // said once, when the store opened
    }
    // Follows the step under way, so the log can name the one that failed.
    std::string what = "begin a batch of writes";
    try {
        // IMMEDIATE takes the write lock first, so a held lock is found before any write.
        db_->execute("BEGIN IMMEDIATE");
        for (const Change& change : writes) {
            what = change.value ? "save key \"" + change.key + "\"" : "delete all keys";
            apply(change);
        }
        what = "keep a batch of writes";
        // A commit can fail too, and then takes the same path as a failed write.
        db_->execute("COMMIT");
#ifdef __EMSCRIPTEN__
        // The page's file lives in memory: the batch goes on to the browser's storage.
        EM_ASM(if (Module.keepfallPersist) Module.keepfallPersist(););
#endif
        return Outcome::Kept;
    } catch (const SqliteError& error) {
        // Needed for a busy outcome as well: the batch stays queued and is later run again from
        // its first write, so no transaction may be left open.
        rollback();
        if (error.busy()) {
            // Not recorded as unsaved progress, since the batch can still be kept.
            waitFor(error.forPlayer());
            return Outcome::Busy;
        }
        spdlog::error("store: cannot {}: {}; the batch's {} write(s) are undone", what, error.what(), writes.size());
        notKept(error.forPlayer());
        return Outcome::Refused;
    }
}

void SqliteStore::apply(const Change& change)
{
    // The key plays no part in a delete-all.
    if (!change.value) {
        auto run = clear_.run();
        run.step();
        return;
    }
    auto run = upsert_.run();
    run.bind(1, change.key);
    bindValue(run, 2, *change.value);
    run.step();
}

void SqliteStore::rollback()
{
    // A failed statement or commit may have ended the transaction already.
    if (sqlite3_get_autocommit(db_->handle()) != 0) {
        // Nonzero means no transaction is open, as when BEGIN did not get the lock; a ROLLBACK
        // would then be an error itself.
        return;
    }
    try {
        db_->execute("ROLLBACK");
    } catch (const SqliteError& error) {
        // Logged and not passed on, so keep still returns an outcome for the first error.
        spdlog::error("store: cannot undo a batch of writes: {}", error.what());
    }
}

} // namespace kf
