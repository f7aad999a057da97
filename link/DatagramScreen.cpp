#include "link/DatagramScreen.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include <enet/enet.h>

namespace kf::link {

namespace {

// Hosts live on several threads (the load bench), each screened on the thread that services it.
std::mutex gMutex;
std::vector<std::pair<ENetHost*, DatagramScreen*>> gScreens;

DatagramScreen* screenOf(ENetHost* host) {
    const std::lock_guard lock(gMutex);
    const auto it = std::find_if(gScreens.begin(), gScreens.end(), [&](const auto& entry) { return entry.first == host; });
    return it == gScreens.end() ? nullptr : it->second;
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
    host_ = host;
    host->intercept = screenDatagram;
}

void DatagramScreen::detach() {
    if (!host_) return;
    // The host may be gone already, so it is not touched: without an entry its hook lets everything through.
    const std::lock_guard lock(gMutex);
    std::erase_if(gScreens, [this](const auto& entry) { return entry.second == this; });
    host_ = nullptr;
}

}  // namespace kf::link
