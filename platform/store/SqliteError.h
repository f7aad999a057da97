#pragma once

#include <stdexcept>
#include <string>

namespace kf {

// A failed SQLite call, with its result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);

    int code() const { return code_; }
    // The file is not a database or its contents are damaged (as opposed to an I/O or
    // permission problem).
    bool damagedFile() const;
    // The file can be read but not written here (its permissions, its folder's, the medium).
    bool readOnlyFile() const;
    // Another connection holds the lock: the same call may succeed later.
    bool busy() const;
    // What went wrong, in words for the player.
    std::string forPlayer() const;

private:
    int code_;
};

} // namespace kf
