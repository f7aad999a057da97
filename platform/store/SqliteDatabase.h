#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace kf {

// An open SQLite connection to one file, closed when this object ends. It waits up to
// its busy timeout for a lock another connection holds (SQLite tries again meanwhile)
// before a call fails as busy.
class SqliteDatabase {
public:
    enum class Access {
        ReadWrite,  // creates the file when absent
        ReadOnly,
        // Read-only, trusting that no one changes the file meanwhile: how a write-ahead-log
        // store is read where its shared-memory index cannot be made (a read-only folder).
        Immutable,
    };
    // How long a wait for another program's lock may be where waiting holds no frame.
    static constexpr int kBusyTimeoutMs = 3000;

    // Throws SqliteError.
    SqliteDatabase(const std::filesystem::path& file, Access access, int busyTimeoutMs);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    // True when SQLite opened the file for reading only (asked to, or the file is read-only).
    bool readOnly() const;
    void setBusyTimeout(int milliseconds);

    // Runs fixed SQL that takes no parameters. Throws SqliteError.
    void execute(std::string_view sql);
    // The first column of the first row of fixed SQL. Throws SqliteError.
    std::int64_t queryInt(std::string_view sql);
    std::string queryText(std::string_view sql);

private:
    sqlite3* db_ = nullptr;
};

} // namespace kf
