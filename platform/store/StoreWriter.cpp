/*
 * Calls the store's keepWaiting at frame end while writes are queued; without a store, nothing
 * happens.
 */
#include "platform/store/StoreWriter.h"

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace kf {

void StoreWriter::endFrame(Engine& engine)
{
    if (KeyValueStore* store = engine.service<KeyValueStore>(); store != nullptr && store->waiting()) {
        store->keepWaiting();
    }
}

} // namespace kf
