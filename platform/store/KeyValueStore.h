#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kf {

// One stored value: a key holds exactly one of these, the type it was last written with.
using StoredValue = std::variant<std::int32_t, float, std::string>;

// The game's persistent key-value store: typed values under case-sensitive text keys.
// An absent key reads 0, 0.0f or "". Reading a key with another type than it holds is a
// programming error: it is logged and reads as absent. Writing with a new type replaces
// the old value.
//
// A write never waits for the storage: it joins a queue of batches, kept in order, each
// whole in one go (a write outside a Batch is a batch of its own). Every read sees the
// queued writes. The queue is tried when a batch ends and again by keepWaiting (once a
// frame, see StoreWriter), so a storage another program holds locked keeps the writes
// waiting in memory until it is free. A batch the storage refuses is logged with its
// reason and undone, and from then on unsavedReason() tells the game that progress is not
// being kept. A storage that cannot be written at all keeps this run's writes in memory.
class KeyValueStore {
public:
    // While one lives, writes are held back and queued together when the outermost batch
    // of the store ends: a purchase's gems and its unit are kept together or not at all.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    // Batches one try of the queue keeps at most, so a long queue spreads over frames.
    static constexpr std::size_t kBatchesPerSlice = 16;

    virtual ~KeyValueStore() = default;

    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteAll();

    // Tries to keep up to `maxBatches` queued batches, oldest first, without waiting for
    // the storage.
    void keepWaiting(std::size_t maxBatches = kBatchesPerSlice);
    // Writes are queued that the storage does not hold yet.
    bool waiting() const { return !queue_.empty(); }
    // Why the queue last had to wait, in words a player can read.
    const std::string& waitingReason() const { return waitingReason_; }

    // Why progress is not being kept, in words a player can read, since the first time
    // it was not; empty while every write has been kept.
    const std::string& unsavedReason() const { return unsavedReason_; }

protected:
    // One write: a value under a key, or, without a value, every key deleted.
    struct Change {
        std::string key;
        std::optional<StoredValue> value;
    };
    using Writes = std::vector<Change>;
    enum class Outcome {
        Kept,         // the storage holds every write of the batch
        Busy,         // the storage cannot take writes now (the store has called waitFor)
        Refused,      // the storage refused the batch and holds none of it (the store has called notKept)
        ThisRunOnly,  // the storage keeps nothing: the writes are held in memory for the run
    };

    // What the storage holds under `key`.
    virtual std::optional<StoredValue> load(std::string_view key) const = 0;
    // Keeps one batch whole, or none of it.
    virtual Outcome keep(const Writes& writes) = 0;

    // Records that progress is not being kept; the first reason is the one the game shows.
    void notKept(const std::string& reason);
    // Records why the queue waits.
    void waitFor(const std::string& reason) { waitingReason_ = reason; }
    // For a store's destructor: one try at the whole queue; what is still queued is lost,
    // and the log says so.
    void lastAttempt();

private:
    std::optional<StoredValue> value(std::string_view key) const;
    const Change* latestQueued(std::string_view key) const;
    template <typename T>
    T read(std::string_view key) const;
    void write(Change change);
    void endBatch();
    void queueOpenBatch();
    void holdForThisRun(const Writes& writes);
    void dropQueue();

    int batchDepth_ = 0;
    Writes open_;               // the writes of the batch under way
    std::deque<Writes> queue_;  // ended batches the storage does not hold yet, oldest first
    // Writes the storage keeps nothing of, held for the run; a delete-all among them hides
    // everything the storage holds.
    std::map<std::string, StoredValue, std::less<>> thisRun_;
    bool thisRunDeletedAll_ = false;
    bool waited_ = false;  // the queue has had to wait since it was last empty
    std::string waitingReason_;
    std::string unsavedReason_;
};

} // namespace kf
