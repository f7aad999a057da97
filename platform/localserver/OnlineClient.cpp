/*
 * Assembles a client from the transport for the chosen kind and platform, a fault-simulating
 * wrapper when faults are set, and an embedded server for ENet alone, each handed over by
 * unique_ptr so that the client ends up owning them.
 */
#include "platform/localserver/OnlineClient.h"

#include <chrono>

#include "platform/localserver/EmbeddedServer.h"
#include "platform/net/EnetTransport.h"
#ifdef __EMSCRIPTEN__
#include "platform/net/BrowserWebSocketTransport.h"
#else
#include "platform/net/WebSocketTransport.h"
#endif

namespace kf::net {

namespace {

std::unique_ptr<Transport> makeTransport(RoomTransport transport) {
    if (transport == RoomTransport::Enet) return std::make_unique<EnetTransport>();
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserWebSocketTransport>();
#else
    return std::make_unique<WebSocketTransport>();
#endif
}

}  // namespace

std::unique_ptr<NetworkClient> makeOnlineClient(ClientOptions options, const NetworkFaults& faults,
                                                RoomTransport kind) {
    std::unique_ptr<Transport> transport = makeTransport(kind);
    if (faults.any()) {
        const auto realMicros = [] {
            // The steady clock never runs backwards, so a change of the system time cannot upset
            // the simulated delays.
            return std::int64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
        };
        // The wrapper takes over the real transport and is a Transport itself, so the client is
        // built the same way with or without faults.
        transport = std::make_unique<FaultyTransport>(std::move(transport), faults, realMicros);
    }
    std::unique_ptr<LocalServer> local;
    // Stays null for a WebSocket, and the client is then built without a local server.
    if (kind == RoomTransport::Enet) local = std::make_unique<EmbeddedServer>();
    return std::make_unique<NetworkClient>(std::move(transport), std::move(local), options);
}

}  // namespace kf::net
