#include "platform/store/SqliteDatabase.h"

#include "platform/store/SqliteError.h"
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

namespace kf {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file)
{
    const int result = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw SqliteError(result, "cannot open " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::execute(std::string_view sql)
{
    SqliteStatement statement(db_, sql);
    auto run = statement.run();
    while (run.step()) {
    }
}

std::int64_t SqliteDatabase::queryInt(std::string_view sql)
{
    SqliteStatement statement(db_, sql);
    auto run = statement.run();
    return run.step() ? run.columnInt(0) : 0;
}

std::string SqliteDatabase::queryText(std::string_view sql)
{
    SqliteStatement statement(db_, sql);
    auto run = statement.run();
    return run.step() ? run.columnText(0) : std::string();
}

} // namespace kf
