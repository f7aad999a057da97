/*
 * Opens the store on disk and turns a failure to do so into a working store in memory, so the
 * caller gets a store either way.
 */
#include "platform/store/OpenStore.h"

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

#include <spdlog/spdlog.h>

namespace kf {

std::unique_ptr<KeyValueStore> openStore(const std::filesystem::path& dataDir)
{
    const std::filesystem::path file = dataDir / SqliteStore::kFileName;
    try {
        auto store = std::make_unique<SqliteStore>(file);
        spdlog::info("store: {}{}", file.string(), store->readOnly() ? " (read only)" : "");
        return store;
    } catch (const std::exception& error) {
        // Catching std::exception also covers filesystem errors, such as a directory that cannot
        // be created. The text passed on makes unsavedReason() non-empty from the start.
        spdlog::error("store: cannot open {}: {}; progress of this run will not be saved",
                      file.string(), error.what());
        return std::make_unique<MemoryStore>("no save file can be used in " + dataDir.string());
    }
}

} // namespace kf
