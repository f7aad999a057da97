#include "platform/store/KeyValueStore.h"

#include <spdlog/spdlog.h>

namespace kf {

namespace {

constexpr const char* typeName(std::size_t variantIndex)
{
    constexpr const char* names[] = {"an integer", "a float", "a string"};
    return names[variantIndex];
}

} // namespace

template <typename T>
T KeyValueStore::read(std::string_view key) const
{
    std::optional<StoredValue> value = load(key);
    if (!value) {
        return T{};
    }
    if (const T* typed = std::get_if<T>(&*value)) {
        return *typed;
    }
    spdlog::error("store: key \"{}\" holds {} but was read as {}; reading it as absent",
                  key, typeName(value->index()), typeName(StoredValue{T{}}.index()));
    return T{};
}

std::int32_t KeyValueStore::getInt(std::string_view key) const { return read<std::int32_t>(key); }
float KeyValueStore::getFloat(std::string_view key) const { return read<float>(key); }
std::string KeyValueStore::getString(std::string_view key) const { return read<std::string>(key); }

void KeyValueStore::setInt(std::string_view key, std::int32_t value) { save(key, value); }
void KeyValueStore::setFloat(std::string_view key, float value) { save(key, value); }
void KeyValueStore::setString(std::string_view key, std::string_view value)
{
    save(key, std::string(value));
}

} // namespace kf
