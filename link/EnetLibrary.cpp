/*
 * Counts the ready holders under a mutex, so that the first initialises ENet and the last shuts it
 * down.
 */
#include "link/EnetLibrary.h"

#include <mutex>

#include <enet/enet.h>

#include "link/NamedLog.h"

namespace kf::link {

namespace {
std::mutex gMutex;
int gHolders = 0;
}  // namespace

EnetLibrary::EnetLibrary() {
    const std::lock_guard lock(gMutex);
    if (gHolders == 0 && enet_initialize() != 0) {
        namedLog("enet")->error("ENet failed to initialise");
        // Left uncounted, so the destructor skips it and the next holder tries again.
        return;
    }
    ++gHolders;
    ready_ = true;
}

EnetLibrary::~EnetLibrary() {
    if (!ready_) return;
    const std::lock_guard lock(gMutex);
    if (--gHolders == 0) enet_deinitialize();
}

}  // namespace kf::link
