/*
 * Counts holders under a mutex so that the first initialises ENet and the last deinitialises it. A
 * holder whose initialisation failed is never counted, so its destructor must leave the count
 * alone.
 */
#include "server/core/host/EnetLibrary.h"

#include <mutex>

#include <enet/enet.h>

#include "server/core/ServerLog.h"

namespace kf::server {

namespace {
std::mutex gMutex;
int gHolders = 0;
}  // namespace

EnetLibrary::EnetLibrary() {
    const std::lock_guard lock(gMutex);
    if (gHolders == 0 && enet_initialize() != 0) {
        serverLog().error("ENet failed to initialise");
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

}  // namespace kf::server
