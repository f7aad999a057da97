#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFile.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace kf {

// The store on disk: one SQLite file. Every write outside a batch is committed before it
// returns, and a batch when it ends, so a killed program loses no write that completed.
// A lock another program holds is waited for up to the busy timeout. A file that is not a
// valid store is moved aside and a fresh one started; one that cannot be written here is
// read only, and says that progress is not kept (see openStoreFile). A failed read or
// write at run time is logged; reads then return the absent value.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "keepfall.db";

    // Throws when no store can be opened at `file` (no permission, not a file, ...).
    explicit SqliteStore(const std::filesystem::path& file, int busyTimeoutMs = SqliteDatabase::kBusyTimeoutMs);

    bool hasKey(std::string_view key) const override;
    bool readOnly() const { return readOnly_; }

protected:
    std::optional<StoredValue> load(std::string_view key) const override;
    bool save(std::string_view key, StoredValue value) override;
    bool clear() override;
    bool beginWrites() override;
    bool commitWrites() override;
    void rollbackWrites() override;

private:
    SqliteStore(StoreFile file);
    // Runs one write, or logs why it failed and returns false.
    bool attempt(const char* what, const std::function<void()>& write);

    std::unique_ptr<SqliteDatabase> db_;
    bool readOnly_;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement exists_;
    SqliteStatement clear_;
};

} // namespace kf
