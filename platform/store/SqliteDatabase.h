#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace kf {

// An open SQLite connection to one file, closed when this object ends.
class SqliteDatabase {
public:
    // Opens the file read-write, creating it when absent. Throws SqliteError.
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }

    // Runs fixed SQL that takes no parameters. Throws SqliteError.
    void execute(std::string_view sql);
    // The first column of the first row of fixed SQL. Throws SqliteError.
    std::int64_t queryInt(std::string_view sql);
    std::string queryText(std::string_view sql);

private:
    sqlite3* db_ = nullptr;
};

} // namespace kf
