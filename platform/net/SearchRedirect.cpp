/*
 * Turns a stored create-or-join request into a plain create by decoding it, clearing joinOpenRoom
 * and encoding it again; any other request gives nothing.
 */
#include "platform/net/SearchRedirect.h"

#include "protocol/ClientMessageCodec.h"

namespace kf::net {

std::optional<proto::Bytes> SearchRedirect::askedHere() const {
    const auto decoded = proto::decodeClientMessage(request_, proto::Channel::Reliable);
    const auto* create = decoded ? std::get_if<proto::CreateRoom>(&*decoded.message) : nullptr;
    if (!create) return std::nullopt;
    proto::CreateRoom here = *create;
    here.joinOpenRoom = false;
    return proto::encode(here);
}

}  // namespace kf::net
