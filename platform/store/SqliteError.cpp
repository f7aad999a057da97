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

} // namespace kf
