#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kf {

// One stored value: a key holds exactly one of these, the type it was last written with.
using StoredValue = std::variant<std::int32_t, float, std::string>;

// The game's persistent key-value store: typed values under case-sensitive text keys.
// An absent key reads 0, 0.0f or "". Reading a key with another type than it holds is a
// programming error: it is logged and reads as absent. Writing with a new type replaces
// the old value.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteAll() = 0;

protected:
    virtual std::optional<StoredValue> load(std::string_view key) const = 0;
    virtual void save(std::string_view key, StoredValue value) = 0;

private:
    template <typename T>
    T read(std::string_view key) const;
};

} // namespace kf
