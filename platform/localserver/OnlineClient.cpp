/*
 * Assembles the game's network client from an ENet transport, an optional fault layer around it
 * and an embedded server that is created here but not started.
 */
#include "platform/localserver/OnlineClient.h"

#include <chrono>

#include "platform/localserver/EmbeddedServer.h"
#include "platform/net/EnetTransport.h"

namespace kf::net {

std::unique_ptr<NetworkClient> makeOnlineClient(ClientOptions options, const NetworkFaults& faults) {
    std::unique_ptr<Transport> transport = std::make_unique<EnetTransport>();
    if (faults.any()) {
        // A steady clock does not jump when the system time is changed, so simulated delays keep
        // their length.
        const auto realMicros = [] {
            return std::int64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
        };
        transport = std::make_unique<FaultyTransport>(std::move(transport), faults, realMicros);
    }
    return std::make_unique<NetworkClient>(std::move(transport), std::make_unique<EmbeddedServer>(), options);
}

}  // namespace kf::net
