#pragma once

#include "platform/store/SqliteDatabase.h"

#include <filesystem>
#include <memory>

namespace kf {

// Opens the store file, creating it and its directory when absent, in WAL mode with
// synchronous=NORMAL. A file that is not a valid store (not a database, damaged, or some
// other program's database) is renamed aside to <file>.corrupt-<n> and a fresh store is
// started in its place. Throws when no store can be opened at that path at all.
std::unique_ptr<SqliteDatabase> openStoreFile(const std::filesystem::path& file);

} // namespace kf
