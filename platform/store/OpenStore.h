#pragma once

#include "platform/store/KeyValueStore.h"

#include <filesystem>
#include <memory>

namespace kf {

// The game's store in `dataDir` (a SqliteStore on keepfall.db, the directory created when
// needed). When no store can be opened there at all, the reason is logged and the run
// continues on a MemoryStore: progress of this run is then not kept.
std::unique_ptr<KeyValueStore> openStore(const std::filesystem::path& dataDir);

} // namespace kf
