/*
 * Sets every mark once at scene start from the stored wins.
 */
#include "campaign/WonLevelMarks.h"

#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void WonLevelMarks::start() {
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    // marks[0] belongs to level 1; without a store every mark is hidden.
    for (std::size_t i = 0; i < marks.size(); ++i)
        kf::setShown(marks[i], store && store->getInt(keys::savedLevel(int(i) + 1)) == 1);
}

}  // namespace keepfall
