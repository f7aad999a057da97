/*
 * Puts typed reads, writes and batches on top of the storage hooks a subclass supplies. Each
 * setter wraps its storage call in a lambda for write(), which runs it at once or, while a Batch
 * lives, inside one transaction shared by the whole batch. Batches may nest: they share a depth
 * count, and the end of the outermost one commits.
 */
#include "platform/store/KeyValueStore.h"

#include <spdlog/spdlog.h>

namespace kf {

namespace {

// The names follow the order of StoredValue's alternatives, so index 1 is "a float"; a change to
// the variant must be repeated here.
constexpr const char* typeName(std::size_t variantIndex)
{
    constexpr const char* names[] = {"an integer", "a float", "a string"};
    return names[variantIndex];
}

} // namespace

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }

KeyValueStore::Batch::~Batch() { store_.endBatch(); }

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

void KeyValueStore::setInt(std::string_view key, std::int32_t value)
{
    write([&] { return save(key, value); });
}

void KeyValueStore::setFloat(std::string_view key, float value)
{
    write([&] { return save(key, value); });
}

void KeyValueStore::setString(std::string_view key, std::string_view value)
{
    write([&] { return save(key, std::string(value)); });
}

void KeyValueStore::deleteAll()
{
    write([&] { return clear(); });
}

void KeyValueStore::write(const std::function<bool()>& change)
{
    if (batchDepth_ == 0) {
        change();
        return;
    }
    // The transaction opens at the first write, so a batch that writes nothing never touches the
    // storage.
    if (!batchBegun_) {
        batchBegun_ = true;
        batchFailed_ = !beginWrites();
    }
    if (batchFailed_) {
        return; // the batch is lost already: no later part of it may be kept on its own
    }
    if (!change()) {
        rollbackWrites();
        batchFailed_ = true;
    }
}

void KeyValueStore::endBatch()
{
    // With two nested batches the inner end takes the depth from 2 to 1 and leaves the commit to
    // the outer one.
    if (--batchDepth_ > 0) {
        return;
    }
    if (batchBegun_ && !batchFailed_ && !commitWrites()) {
        rollbackWrites();
    }
    batchBegun_ = false;
    batchFailed_ = false;
}

void KeyValueStore::notKept(const std::string& reason)
{
    if (unsavedReason_.empty()) {
        unsavedReason_ = reason;
    }
}

} // namespace kf
