#include "platform/store/StoreFile.h"

#include "platform/store/SqliteError.h"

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

void prepareStore(SqliteDatabase& db)
{
    const std::string mode = db.queryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") {
        spdlog::warn("store: could not switch to WAL journal (journal mode is {})", mode);
    }
    // With WAL, NORMAL loses no committed write when the program is killed, only on power loss.
    db.execute("PRAGMA synchronous=NORMAL");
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

std::unique_ptr<SqliteDatabase> openStoreFile(const std::filesystem::path& file)
{
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::optional<std::string> problem;
    {
        auto db = std::make_unique<SqliteDatabase>(file);
        problem = findProblem(*db);
        if (!problem) {
            prepareStore(*db);
            return db;
        }
    } // the bad file must be closed before it can be moved
    moveAside(file, *problem);
    auto db = std::make_unique<SqliteDatabase>(file);
    prepareStore(*db);
    return db;
}

} // namespace kf
