#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteError.h"
#include "platform/store/StoreFile.h"

#include <spdlog/spdlog.h>

#include <sqlite3.h>

#include <type_traits>

namespace kf {

namespace {

void bindValue(SqliteStatement::Run& run, int index, const StoredValue& value)
{
    std::visit([&](const auto& typed) {
        using T = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
            run.bind(index, static_cast<std::int64_t>(typed));
        } else if constexpr (std::is_same_v<T, float>) {
            run.bind(index, static_cast<double>(typed));
        } else {
            run.bind(index, std::string_view(typed));
        }
    }, value);
}

} // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file)
    : db_(openStoreFile(file)),
      select_(db_->handle(), "SELECT value FROM entries WHERE key = ?1"),
      upsert_(db_->handle(), "INSERT INTO entries (key, value) VALUES (?1, ?2)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
      exists_(db_->handle(), "SELECT 1 FROM entries WHERE key = ?1"),
      clear_(db_->handle(), "DELETE FROM entries")
{
}

bool SqliteStore::hasKey(std::string_view key) const
{
    try {
        auto run = exists_.run();
        run.bind(1, key);
        return run.step();
    } catch (const SqliteError& error) {
        spdlog::error("store: cannot look up key \"{}\": {}", key, error.what());
        return false;
    }
}

void SqliteStore::deleteAll()
{
    try {
        auto run = clear_.run();
        run.step();
    } catch (const SqliteError& error) {
        spdlog::error("store: cannot delete all keys: {}", error.what());
    }
}

std::optional<StoredValue> SqliteStore::load(std::string_view key) const
{
    try {
        auto run = select_.run();
        run.bind(1, key);
        if (!run.step()) {
            return std::nullopt;
        }
        switch (run.columnType(0)) {
        case SQLITE_INTEGER: return static_cast<std::int32_t>(run.columnInt(0));
        case SQLITE_FLOAT: return static_cast<float>(run.columnDouble(0));
        case SQLITE_TEXT: return run.columnText(0);
        default:
            spdlog::error("store: key \"{}\" holds a value of no known type; reading it as absent", key);
            return std::nullopt;
        }
    } catch (const SqliteError& error) {
        spdlog::error("store: cannot read key \"{}\": {}", key, error.what());
        return std::nullopt;
    }
}

void SqliteStore::save(std::string_view key, StoredValue value)
{
    try {
        auto run = upsert_.run();
        run.bind(1, key);
        bindValue(run, 2, value);
        run.step();
    } catch (const SqliteError& error) {
        spdlog::error("store: cannot save key \"{}\": {}", key, error.what());
    }
}

} // namespace kf
