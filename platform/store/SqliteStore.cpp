/*
 * Keeps the entries in one SQLite table through four statements prepared once and reused. Reads
 * catch SqliteError themselves and answer as if the key were absent, while every write goes
 * through attempt(), which logs a failure, records the reason for the player and returns false.
 * That false is what makes the base class roll a batch back.
 */
#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteError.h"
#include "platform/store/StoreFile.h"

#include <spdlog/spdlog.h>

#include <sqlite3.h>

#include <type_traits>

namespace kf {

namespace {

void bindValue(SqliteStatement::Run& run, int index, const StoredValue& value)
{
    std::visit([&](const auto& typed) {
        using T = std::decay_t<decltype(typed)>;
        // The casts pick the bind overload: a 32-bit integer converts equally well to int64 and
        // double, so the call would be ambiguous without one.
        if constexpr (std::is_same_v<T, std::int32_t>) {
            run.bind(index, static_cast<std::int64_t>(typed));
        } else if constexpr (std::is_same_v<T, float>) {
            // Widening to double is exact, so load() narrows a finite value back to the same
            // float.
            run.bind(index, static_cast<double>(typed));
        } else {
            run.bind(index, std::string_view(typed));
        }
    }, value);
}

} // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, int busyTimeoutMs)
    : SqliteStore(openStoreFile(file, busyTimeoutMs))
{
}

// Members are built in the order the header declares them, so db_ must stay ahead of the
// statements that prepare on its handle. It is then also destroyed last, as sqlite3_close refuses
// to close a connection that still has statements.
SqliteStore::SqliteStore(StoreFile file)
    : db_(std::move(file.db)),
      readOnly_(file.readOnly),
      select_(db_->handle(), "SELECT value FROM entries WHERE key = ?1"),
      upsert_(db_->handle(), "INSERT INTO entries (key, value) VALUES (?1, ?2)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
      exists_(db_->handle(), "SELECT 1 FROM entries WHERE key = ?1"),
      clear_(db_->handle(), "DELETE FROM entries")
{
    // Recorded at opening, so the game can tell the player before the first write is even tried.
    if (readOnly_) {
        notKept("the save file cannot be written; what it held is shown");
    }
}

bool SqliteStore::hasKey(std::string_view key) const
{
    try {
        auto run = exists_.run();
        run.bind(1, key);
        return run.step();
    } catch (const SqliteError& error) {
        spdlog::error("store: cannot look up key \"{}\": {}", key, error.what());
        return false;
    }
}

bool SqliteStore::clear()
{
    return attempt("delete all keys", [&] {
        auto run = clear_.run();
        // One step runs the whole DELETE, and outside a batch SQLite commits it within that step.
        run.step();
    });
}

std::optional<StoredValue> SqliteStore::load(std::string_view key) const
{
    try {
        auto run = select_.run();
        run.bind(1, key);
        if (!run.step()) {
            return std::nullopt;
        }
        // The value column is ANY in a STRICT table, which stores a value with the type it was
        // bound with: 1.0f stays a float and is not turned into the integer 1.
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

bool SqliteStore::save(std::string_view key, StoredValue value)
{
    const std::string what = "save key \"" + std::string(key) + "\"";
    return attempt(what.c_str(), [&] {
        auto run = upsert_.run();
        run.bind(1, key);
        bindValue(run, 2, value);
        run.step();
    });
}

bool SqliteStore::beginWrites()
{
    // IMMEDIATE takes the write lock now, waiting for it here rather than inside the batch.
    return attempt("begin a batch of writes", [&] { db_->execute("BEGIN IMMEDIATE"); });
}

bool SqliteStore::commitWrites()
{
    // When this fails, endBatch calls rollbackWrites, since a commit refused as busy leaves the
    // transaction open.
    return attempt("keep a batch of writes", [&] { db_->execute("COMMIT"); });
}

void SqliteStore::rollbackWrites()
{
    // A failed commit may have ended the transaction already.
    if (sqlite3_get_autocommit(db_->handle()) != 0) {
        // Autocommit being on means no transaction is open; a ROLLBACK would fail and be logged as
        // a further error.
        return;
    }
    attempt("undo a batch of writes", [&] { db_->execute("ROLLBACK"); });
}

bool SqliteStore::attempt(const char* what, const std::function<void()>& write)
{
    if (readOnly_) {
        return false; // said once, when the store opened
    }
    try {
        write();
        return true;
    } catch (const SqliteError& error) {
        // The log gets SQLite's own message, the player the plainer wording. Other exception types
        // pass through to the caller.
        spdlog::error("store: cannot {}: {}", what, error.what());
        notKept(error.forPlayer());
        return false;
    }
}

} // namespace kf
