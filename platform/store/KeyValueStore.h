#pragma once

#include <cstdint>
#include <functional>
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
//
// Writes that belong together (a purchase: the gems and the unit) go in a Batch: they are
// kept together or not at all. A write that cannot be kept is logged with its reason, and
// from then on unsavedReason() tells the game that progress is not being kept.
class KeyValueStore {
public:
    // While one lives, writes are held back and kept together when the outermost batch of
    // the store ends. Once one of them fails, the batch's earlier writes are undone at
    // once and its later ones are dropped, so reads never see half of it.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    virtual ~KeyValueStore() = default;

    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteAll();

    virtual bool hasKey(std::string_view key) const = 0;

    // Why progress is not being kept, in words a player can read, since the first time
    // it was not; empty while every write has been kept.
    const std::string& unsavedReason() const { return unsavedReason_; }

protected:
    virtual std::optional<StoredValue> load(std::string_view key) const = 0;
    // False when the write was not kept; the store has called notKept.
    virtual bool save(std::string_view key, StoredValue value) = 0;
    virtual bool clear() = 0;
    // The storage's own transaction around a batch. The default keeps every write at once.
    virtual bool beginWrites() { return true; }
    virtual bool commitWrites() { return true; }
    virtual void rollbackWrites() {}

    // Records that progress is not being kept; the first reason is the one the game shows.
    void notKept(const std::string& reason);

private:
    template <typename T>
    T read(std::string_view key) const;
    void write(const std::function<bool()>& change);
    void endBatch();

    int batchDepth_ = 0;
    bool batchBegun_ = false;
    bool batchFailed_ = false;
    std::string unsavedReason_;
};

} // namespace kf
