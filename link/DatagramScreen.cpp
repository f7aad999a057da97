#include "link/DatagramScreen.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include <enet/enet.h>

namespace kf::link {

namespace {

// Hosts live on several threads (the shards, the load bench). Every received datagram looks its host up, so a thread
// reads a copy of the table of its own, taken again only when a screen has come or
// gone since (rare: once a host); the shards then share nothing but a counter that
// only changes with the table.
std::mutex gMutex;
std::vector<std::pair<ENetHost*, DatagramScreen*>> gScreens;
std::atomic<std::uint64_t> gVersion = 0;

struct ThreadCopy {
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<std::pair<ENetHost*, DatagramScreen*>> screens;
};
thread_local ThreadCopy tCopy;

// The table changed: every thread copies it again before its next look-up. Under gMutex.
void changed() { gVersion.fetch_add(1, std::memory_order_release); }

DatagramScreen* screenOf(ENetHost* host) {
    if (tCopy.version != gVersion.load(std::memory_order_acquire)) {
        const std::lock_guard lock(gMutex);
        tCopy.screens = gScreens;
        tCopy.version = gVersion.load(std::memory_order_relaxed);
    }
    const auto& screens = tCopy.screens;
    const auto it = std::find_if(screens.begin(), screens.end(), [&](const auto& entry) { return entry.first == host; });
    return it == screens.end() ? nullptr : it->second;
}

}  // namespace

int screenDatagram(ENetHost* host, ENetEvent*) {
    DatagramScreen* screen = screenOf(host);
    return screen != nullptr && screen->screen(*host) ? 1 : 0;
}

DatagramScreen::~DatagramScreen() { detach(); }

void DatagramScreen::attach(ENetHost* host) {
    detach();
    const std::lock_guard lock(gMutex);
    // An entry left for the same address belonged to a host that has been destroyed.
    std::erase_if(gScreens, [host](const auto& entry) { return entry.first == host; });
    gScreens.emplace_back(host, this);
    changed();
    host_ = host;
    host->intercept = screenDatagram;
}

void DatagramScreen::detach() {
    if (!host_) return;
    // The host may be gone already, so it is not touched: without an entry its hook lets everything through.
    const std::lock_guard lock(gMutex);
    std::erase_if(gScreens, [this](const auto& entry) { return entry.second == this; });
    changed();
    host_ = nullptr;
}

}  // namespace kf::link
