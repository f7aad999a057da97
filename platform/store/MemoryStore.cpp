/*
 * Backs the store's hooks with a map in memory; save and clear report success every time, so a
 * batch here is never marked failed.
 */
#include "platform/store/MemoryStore.h"

namespace kf {

bool MemoryStore::hasKey(std::string_view key) const { return values_.contains(key); }

bool MemoryStore::clear()
{
    values_.clear();
    return true;
}

std::optional<StoredValue> MemoryStore::load(std::string_view key) const
{
    // The map's std::less<> comparator finds a string_view without building a std::string.
    auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool MemoryStore::save(std::string_view key, StoredValue value)
{
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

} // namespace kf
