/*
 * Wraps a prepared statement that can be run many times. A Run binds values, steps through rows
 * and reads columns, and its destructor readies the statement for the next run. Runs share the one
 * underlying statement, so one must end before the next begins.
 */
#include "platform/store/SqliteStatement.h"

#include "platform/store/SqliteError.h"

#include <sqlite3.h>

namespace kf {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql)
{
    // The length is passed because a string_view need not end in a null character. The persistent
    // flag tells SQLite that the statement will be kept and reused.
    const int result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement_);
        throw SqliteError(result, "cannot prepare \"" + std::string(sql) + "\": " + sqlite3_errmsg(db));
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::Run::Run(sqlite3_stmt* statement) : statement_(statement) {}

SqliteStatement::Run::~Run()
{
    // A reset leaves the bindings in place, so they are cleared separately. Its result is ignored
    // because it only repeats a step error that step() has already thrown.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void SqliteStatement::Run::check(int result) const
{
    if (result != SQLITE_OK) {
        throw SqliteError(result, sqlite3_errmsg(sqlite3_db_handle(statement_)));
    }
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::int64_t value)
{
    // Parameters count from 1, while the column readers below count from 0.
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, double value)
{
    check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::string_view text)
{
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before step()
    // runs.
    check(sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

bool SqliteStatement::Run::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    throw SqliteError(result, sqlite3_errmsg(sqlite3_db_handle(statement_)));
}

int SqliteStatement::Run::columnType(int column) const { return sqlite3_column_type(statement_, column); }

std::int64_t SqliteStatement::Run::columnInt(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Run::columnDouble(int column) const
{
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::Run::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its length in bytes.
    const int size = sqlite3_column_bytes(statement_, column);
    // SQL NULL comes back as a null pointer and reads as empty. Using the size keeps null
    // characters inside the text.
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

} // namespace kf
