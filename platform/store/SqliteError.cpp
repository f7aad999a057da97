/*
 * Sorts SQLite result codes into the cases a caller can act on. Each test keeps only the low byte,
 * the primary code, so extended codes fall in with their family: SQLITE_IOERR_READ is 266, and 266
 * & 0xff is 10, SQLITE_IOERR.
 */
#include "platform/store/SqliteError.h"

#include <sqlite3.h>

namespace kf {

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), code_(code)
{
}

bool SqliteError::damagedFile() const
{
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SqliteError::busy() const
{
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string SqliteError::forPlayer() const
{
    switch (code_ & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is holding the save file";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return "the save file cannot be written";
    case SQLITE_IOERR: return "the disk reported an error";
    // Other codes show the technical message given at construction.
    default: return what();
    }
}

bool SqliteError::readOnlyFile() const
{
    const int primary = code_ & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

} // namespace kf
