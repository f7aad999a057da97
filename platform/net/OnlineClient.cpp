/*
 * Builds the client around a new ENet transport and a new embedded server, handing it ownership of
 * both.
 */
#include "platform/net/OnlineClient.h"

#include "platform/net/EmbeddedServer.h"
#include "platform/net/EnetTransport.h"

namespace kf::net {

std::unique_ptr<NetworkClient> makeOnlineClient(ClientOptions options) {
    return std::make_unique<NetworkClient>(std::make_unique<EnetTransport>(), std::make_unique<EmbeddedServer>(),
                                           options);
}

}  // namespace kf::net
