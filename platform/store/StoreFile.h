#pragma once

#include "platform/store/SqliteDatabase.h"

#include <filesystem>
#include <memory>

namespace kf {

struct StoreFile {
    std::unique_ptr<SqliteDatabase> db;
    bool readOnly = false;  // a store that can be read here but not written
};

// Opens the store file, creating it and its directory when absent, in WAL mode with
// synchronous=NORMAL. A file that is not a valid store (not a database, damaged, or some
// other program's database) is renamed aside to <file>.corrupt-<n> and a fresh store is
// started in its place; an empty (0-byte) file becomes a fresh store with a warning. A
// valid store that cannot be written here is opened read-only. Writes happen only when
// the file needs them, so a store another program holds locked opens at once. Throws
// when no store can be opened at that path at all.
StoreFile openStoreFile(const std::filesystem::path& file, int busyTimeoutMs);

} // namespace kf
