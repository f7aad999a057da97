#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFile.h"

#include <filesystem>
#include <memory>

namespace kf {

// The store on disk: one SQLite file. Each batch is one transaction, committed as soon as
// the file's lock can be taken without waiting, so a killed program loses no write that
// was kept. While another program holds the lock, writes wait in memory (see
// KeyValueStore) and are kept once it is free; at the end, what still waits has one last
// try of up to `busyTimeoutMs`. A file that is not a valid store is moved aside and a fresh
// one started; one that cannot be written here is read only: the run's writes are held in
// memory and the player is told they will not be kept (see openStoreFile). A failed read
// at run time is logged and returns the absent value.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "keepfall.db";

    // Throws when no store can be opened at `file` (no permission, not a file, ...).
    // `busyTimeoutMs`: how long opening and the last try at the end wait for another
    // program's lock; writes during the run never wait.
    explicit SqliteStore(const std::filesystem::path& file, int busyTimeoutMs = SqliteDatabase::kBusyTimeoutMs);
    ~SqliteStore() override;

    bool readOnly() const { return readOnly_; }

protected:
    std::optional<StoredValue> load(std::string_view key) const override;
    Outcome keep(const Writes& writes) override;

private:
    SqliteStore(StoreFile file, int busyTimeoutMs);
    void apply(const Change& change);
    void rollback();

    std::unique_ptr<SqliteDatabase> db_;
    bool readOnly_;
    int busyTimeoutMs_;
    SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement clear_;
};

} // namespace kf
