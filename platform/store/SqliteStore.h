#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

#include <filesystem>
#include <memory>

namespace kf {

// The store on disk: one SQLite file. Every write is committed before it returns, so a
// killed program loses no write that completed. A file that is not a valid store is moved
// aside and a fresh one started (see openStoreFile). A failed read or write at run time is
// logged; reads then return the absent value.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "keepfall.db";

    // Throws when no store can be opened at `file` (no permission, not a file, ...).
    explicit SqliteStore(const std::filesystem::path& file);

    bool hasKey(std::string_view key) const override;
    void deleteAll() override;

protected:
    std::optional<StoredValue> load(std::string_view key) const override;
    void save(std::string_view key, StoredValue value) override;

private:
    std::unique_ptr<SqliteDatabase> db_;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement exists_;
    SqliteStatement clear_;
};

} // namespace kf
