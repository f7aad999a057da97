/*
 * Serves typed reads from several layers and passes writes to the storage in order. A write joins
 * the open batch, which moves to the queue once no Batch is alive; keepWaiting then offers queued
 * batches to the derived store's keep, oldest first, and acts on the outcome. Reads look through
 * the open batch, the queue, the writes held for this run and lastly load, so the newest write
 * wins wherever it waits.
 */
#include "platform/store/KeyValueStore.h"

#include <spdlog/spdlog.h>

namespace kf {

namespace {

constexpr const char* typeName(std::size_t variantIndex)
{
    // The order must match the alternatives of StoredValue, since the variant's index picks the
    // name.
    constexpr const char* names[] = {"an integer", "a float", "a string"};
    return names[variantIndex];
}

} // namespace

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }

KeyValueStore::Batch::~Batch() { store_.endBatch(); }

const KeyValueStore::Change* KeyValueStore::latestQueued(std::string_view key) const
{
    // Searches newest first, and a delete-all matches whatever the key. After a = 1, delete all, b
    // = 2, a search for a stops at the delete, while one for b finds 2.
    const auto latestIn = [key](const Writes& writes) -> const Change* {
        for (auto change = writes.rbegin(); change != writes.rend(); ++change) {
            if (!change->value || change->key == key) {
                return &*change;
            }
        }
        return nullptr;
    };
    if (const Change* change = latestIn(open_)) {
        return change;
    }
    for (auto batch = queue_.rbegin(); batch != queue_.rend(); ++batch) {
        if (const Change* change = latestIn(*batch)) {
            return change;
        }
    }
    return nullptr;
}

std::optional<StoredValue> KeyValueStore::value(std::string_view key) const
{
    if (const Change* change = latestQueued(key)) {
        // A delete-all carries no value, so the key reads as absent here and older layers are not
        // asked.
        return change->value;
    }
    if (auto held = thisRun_.find(key); held != thisRun_.end()) {
        return held->second;
    }
    // Checked after thisRun_, so keys written since the delete are still found.
    if (thisRunDeletedAll_) {
        return std::nullopt;
    }
    return load(key);
}

template <typename T>
T KeyValueStore::read(std::string_view key) const
{
    std::optional<StoredValue> found = value(key);
    if (!found) {
        return T{};
    }
    if (const T* typed = std::get_if<T>(&*found)) {
        return *typed;
    }
    spdlog::error("store: key \"{}\" holds {} but was read as {}; reading it as absent",
                  key, typeName(found->index()), typeName(StoredValue{T{}}.index()));
    return T{};
}

std::int32_t KeyValueStore::getInt(std::string_view key) const { return read<std::int32_t>(key); }
float KeyValueStore::getFloat(std::string_view key) const { return read<float>(key); }
std::string KeyValueStore::getString(std::string_view key) const { return read<std::string>(key); }
bool KeyValueStore::hasKey(std::string_view key) const { return value(key).has_value(); }

void KeyValueStore::setInt(std::string_view key, std::int32_t value) { write({std::string(key), value}); }
void KeyValueStore::setFloat(std::string_view key, float value) { write({std::string(key), value}); }
void KeyValueStore::setString(std::string_view key, std::string_view value)
{
    write({std::string(key), std::string(value)});
}
void KeyValueStore::deleteAll() { write({}); }

void KeyValueStore::write(Change change)
{
    open_.push_back(std::move(change));
    if (batchDepth_ == 0) {
        queueOpenBatch();
    }
}

void KeyValueStore::endBatch()
{
    // An inner Batch only lowers the depth. The second test keeps a batch without writes off the
    // queue.
    if (--batchDepth_ == 0 && !open_.empty()) {
        queueOpenBatch();
    }
}

void KeyValueStore::queueOpenBatch()
{
    queue_.push_back(std::move(open_));
    // A moved-from vector has no promised contents, so it is emptied before the next batch uses
    // it.
    open_.clear();
    keepWaiting();
}

void KeyValueStore::keepWaiting(std::size_t maxBatches)
{
    for (std::size_t n = 0; n < maxBatches && !queue_.empty(); ++n) {
        switch (keep(queue_.front())) {
        case Outcome::Kept: break;
        case Outcome::ThisRunOnly: holdForThisRun(queue_.front()); break;
        case Outcome::Busy:
            if (!waited_) {
                spdlog::warn("store: writes wait in memory ({}); they are kept once the save file is free",
                             waitingReason_);
            }
            waited_ = true;
            // The batch stays at the front, so nothing queued later can overtake it.
            return;
        case Outcome::Refused: dropQueue(); return;
        }
        queue_.pop_front();
    }
    // Reported only once the queue is empty: with 20 batches waiting and a limit of 16, the second
    // successful call says so.
    if (queue_.empty() && waited_) {
        spdlog::info("store: the writes that waited are kept");
        waited_ = false;
    }
}

void KeyValueStore::holdForThisRun(const Writes& writes)
{
    for (const Change& change : writes) {
        if (change.value) {
            thisRun_.insert_or_assign(change.key, *change.value);
        } else {
            // Drops what was held before the delete; later changes in the loop are added afresh.
            thisRun_.clear();
            thisRunDeletedAll_ = true;
        }
    }
}

// Later batches may have been worked out from the refused one (a balance after a
// purchase), so none of them is kept on its own.
void KeyValueStore::dropQueue()
{
    // The refused batch is still at the front, so the count leaves it out.
    if (queue_.size() > 1) {
        spdlog::error("store: the {} batch(es) of writes queued after it are dropped with it", queue_.size() - 1);
    }
    queue_.clear();
    waited_ = false;
}

void KeyValueStore::lastAttempt()
{
    // The queue's full length replaces the usual limit per call, so one call can empty it.
    keepWaiting(queue_.size());
    if (queue_.empty()) {
        return;
    }
    std::size_t writes = 0;
    for (const Writes& batch : queue_) {
        writes += batch.size();
    }
    spdlog::error("store: {} write(s) in {} batch(es) could not be saved before closing ({}); they are lost",
                  writes, queue_.size(), waitingReason_);
}

void KeyValueStore::notKept(const std::string& reason)
{
    if (unsavedReason_.empty()) {
        unsavedReason_ = reason;
    }
}

} // namespace kf
