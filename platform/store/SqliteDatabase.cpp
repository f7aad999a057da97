/*
 * Opens a SQLite connection through a file: URI and runs small fixed statements on it. A failed
 * open throws from the constructor, so an object that exists has an open handle. The execute and
 * query methods each prepare a statement, run it and release it before returning.
 */
#include "platform/store/SqliteDatabase.h"

#include "platform/store/SqliteError.h"
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

namespace kf {

namespace {

// A file: URI for the path, with the characters a URI gives meaning to escaped.
std::string uriOf(const std::filesystem::path& file)
{
    // Escaping keeps the name apart from the URI's own syntax: "a#b?.db" ends as "a%23b%3F.db", so
    // a query added by the constructor is the only one SQLite sees.
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Access access, int busyTimeoutMs)
{
    int flags = SQLITE_OPEN_URI;
    std::string name = uriOf(file);
    switch (access) {
    case Access::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Access::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Access::Immutable:
        flags |= SQLITE_OPEN_READONLY;
        name += "?immutable=1";
        break;
    }
    const int result = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its message must be
        // copied before the close, and the close belongs here because the destructor does not run
        // when a constructor throws.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw SqliteError(result, "cannot open " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

bool SqliteDatabase::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

void SqliteDatabase::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::execute(std::string_view sql)
{
    SqliteStatement statement(db_, sql);
    auto run = statement.run();
    // Stepping to the end completes the statement; rows it returns are dropped.
    while (run.step()) {
    }
}

std::int64_t SqliteDatabase::queryInt(std::string_view sql)
{
    SqliteStatement statement(db_, sql);
    auto run = statement.run();
    // No row reads as 0, the same as a stored 0.
    return run.step() ? run.columnInt(0) : 0;
}

std::string SqliteDatabase::queryText(std::string_view sql)
{
    SqliteStatement statement(db_, sql);
    auto run = statement.run();
    return run.step() ? run.columnText(0) : std::string();
}

} // namespace kf
