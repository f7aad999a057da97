#include "platform/store/StoreFile.h"

#include "platform/store/SqliteError.h"

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include <optional>
#include <string>

namespace kf {

namespace {

// Marks a database as a Keepfall store ("KFST"), so a foreign database is never taken for one.
constexpr std::int64_t kApplicationId = 0x4B465354;
constexpr std::int64_t kSchemaVersion = 1;

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Why the open file cannot serve as the store, or nothing when it can. An empty
// database counts as usable: it becomes a fresh store.
std::optional<std::string> findProblem(SqliteDatabase& db)
{
    try {
        if (db.queryInt("SELECT count(*) FROM sqlite_schema") == 0) {
            return std::nullopt;
        }
        if (db.queryInt("PRAGMA application_id") != kApplicationId) {
            return "it is some other program's database";
        }
        if (db.queryInt("PRAGMA user_version") != kSchemaVersion) {
            return "its layout version is unknown";
        }
        if (const std::string check = db.queryText("PRAGMA quick_check"); check != "ok") {
            return "it is damaged: " + check;
        }
        return std::nullopt;
    } catch (const SqliteError& error) {
        if (error.damagedFile()) {
            return error.what();
        }
        throw;
    }
}

bool prepared(SqliteDatabase& db)
{
    return db.queryText("PRAGMA journal_mode") == "wal" &&
           db.queryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'entries'") == 1 &&
           db.queryInt("PRAGMA application_id") == kApplicationId && db.queryInt("PRAGMA user_version") == kSchemaVersion;
}

void prepareStore(SqliteDatabase& db)
{
    // With WAL, NORMAL loses no committed write when the program is killed, only on power loss.
    // It is a setting of the connection, not of the file.
    db.execute("PRAGMA synchronous=NORMAL");
    if (prepared(db)) {
        return;
    }
    const std::string mode = db.queryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") {
        spdlog::warn("store: could not switch to WAL journal (journal mode is {})", mode);
    }
    db.execute("BEGIN IMMEDIATE");
    db.execute("CREATE TABLE IF NOT EXISTS entries ("
               " key TEXT PRIMARY KEY NOT NULL,"
               " value ANY NOT NULL"
               ") STRICT");
    db.execute("PRAGMA application_id=" + std::to_string(kApplicationId));
    db.execute("PRAGMA user_version=" + std::to_string(kSchemaVersion));
    db.execute("COMMIT");
}

std::filesystem::path firstFreeAsideName(const std::filesystem::path& file)
{
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (!std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
}

// Keeps the bad file (and its write-ahead log, under SQLite's naming so the pair can still
// be opened together) for inspection; the shared-memory index is rebuilt, so it is dropped.
void moveAside(const std::filesystem::path& file, const std::string& problem)
{
    const std::filesystem::path aside = firstFreeAsideName(file);
    std::filesystem::rename(file, aside);
    if (std::filesystem::exists(withSuffix(file, "-wal"))) {
        std::filesystem::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"));
    }
    std::filesystem::remove(withSuffix(file, "-shm"));
    spdlog::error("store: {} is not a valid Keepfall store ({}); moved it to {} and started a fresh store",
                  file.string(), problem, aside.string());
}

} // namespace

namespace {

void warnIfEmpty(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0) {
        spdlog::warn("store: {} is empty (0 bytes); starting a fresh store in it, so no earlier progress is there",
                     file.string());
    }
}

// Reads what is there. Where the write-ahead log's shared index cannot be made (a
// read-only folder), the file is read as it stands, which is all of it after the last
// program that wrote it closed.
StoreFile openReadOnly(const std::filesystem::path& file, int busyTimeoutMs)
{
    for (const auto access : {SqliteDatabase::Access::ReadOnly, SqliteDatabase::Access::Immutable}) {
        try {
            auto db = std::make_unique<SqliteDatabase>(file, access, busyTimeoutMs);
            if (const std::optional<std::string> problem = findProblem(*db)) {
                throw SqliteError(SQLITE_NOTADB, "it is not a valid store and cannot be set aside: " + *problem);
            }
            db->queryInt("SELECT count(*) FROM entries");
            return {std::move(db), true};
        } catch (const SqliteError& error) {
            if (access == SqliteDatabase::Access::Immutable || !error.readOnlyFile()) {
                throw;
            }
        }
    }
    return {};
}

// Fills `out` with the store, or returns why the file is not a valid one (leaving it closed).
std::optional<std::string> openForWriting(const std::filesystem::path& file, int busyTimeoutMs, StoreFile& out)
{
    auto db = std::make_unique<SqliteDatabase>(file, SqliteDatabase::Access::ReadWrite, busyTimeoutMs);
    if (db->readOnly()) {
        throw SqliteError(SQLITE_READONLY, file.string() + " can only be read");
    }
    std::optional<std::string> problem = findProblem(*db);
    if (!problem) {
        prepareStore(*db);
        out = {std::move(db), false};
    }
    return problem;
}

} // namespace

StoreFile openStoreFile(const std::filesystem::path& file, int busyTimeoutMs)
{
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    warnIfEmpty(file);
    StoreFile store;
    std::optional<std::string> problem;
    try {
        problem = openForWriting(file, busyTimeoutMs, store);
    } catch (const SqliteError& error) {
        if (!error.readOnlyFile() || !std::filesystem::exists(file)) {
            throw;
        }
        spdlog::warn("store: {} cannot be written ({}); reading it only", file.string(), error.what());
        return openReadOnly(file, busyTimeoutMs);
    }
    if (!problem) {
        return store;
    }
    // openForWriting closed the bad file when it returned, so it can be moved now.
    moveAside(file, *problem);
    openForWriting(file, busyTimeoutMs, store);
    return store;
}

} // namespace kf
