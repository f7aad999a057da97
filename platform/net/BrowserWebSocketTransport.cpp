/*
 * Carries a client's messages over one browser WebSocket and reports what happens to it as queued
 * events. The browser's callbacks append to pending_ and service() hands that queue over, so the
 * caller learns of connections, payloads and endings only there. socket_, open_ and closing_ track
 * the connection: connecting, open, then closing once disconnect() has asked for the close. An
 * ending that is to be reported passes through ended(), while abandon() drops the socket without
 * an event.
 */
#ifdef __EMSCRIPTEN__
#include "platform/net/BrowserWebSocketTransport.h"

#include <emscripten/em_asm.h>

#include "link/WebSocketWire.h"
#include "platform/net/NetLog.h"

namespace kf::net {

namespace {

EM_BOOL ignoreOpen(int, const EmscriptenWebSocketOpenEvent*, void*) { return EM_TRUE; }
EM_BOOL ignoreMessage(int, const EmscriptenWebSocketMessageEvent*, void*) { return EM_TRUE; }
EM_BOOL ignoreClose(int, const EmscriptenWebSocketCloseEvent*, void*) { return EM_TRUE; }

// A page that came over https may open only wss:// connections.
bool pageIsSecure() { return EM_ASM_INT({ return location.protocol === 'https:' ? 1 : 0; }) != 0; }

}  // namespace

BrowserWebSocketTransport::~BrowserWebSocketTransport() { abandon(); }

// Silences the socket before closing it, so a late event cannot reach a transport that is
// destroyed or already on its next connection. Events already in pending_ stay there.
void BrowserWebSocketTransport::abandon() {
    if (socket_ <= 0) return;
    emscripten_websocket_set_onopen_callback(socket_, nullptr, ignoreOpen);
    emscripten_websocket_set_onmessage_callback(socket_, nullptr, ignoreMessage);
    emscripten_websocket_set_onclose_callback(socket_, nullptr, ignoreClose);
    emscripten_websocket_close(socket_, link::closeCodeFor(proto::DisconnectCode::ClientLeft), "");
    emscripten_websocket_delete(socket_);
    socket_ = 0;
    open_ = false;
    closing_ = false;
}

void BrowserWebSocketTransport::connect(const std::string& host, std::uint16_t port) {
    abandon();
    const std::string url = std::string(pageIsSecure() ? "wss://" : "ws://") + host + ":" + std::to_string(port) + "/";
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.protocols = link::kWebSocketProtocol;
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) {
        netLog().error("cannot open a WebSocket to '{}'", url);
        // Failure is reported as an event like any other ending; socket_ is already 0 here, so
        // there is nothing to delete.
        return ended(DisconnectCause::ConnectFailed);
    }
    socket_ = socket;
    emscripten_websocket_set_onopen_callback(socket_, this, onOpen);
    emscripten_websocket_set_onmessage_callback(socket_, this, onMessage);
    emscripten_websocket_set_onclose_callback(socket_, this, onClose);
}

EM_BOOL BrowserWebSocketTransport::onOpen(int, const EmscriptenWebSocketOpenEvent*, void* self) {
    auto& transport = *static_cast<BrowserWebSocketTransport*>(self);
    transport.open_ = true;
    transport.pending_.push_back({TransportEvent::Kind::Connected, {}, {}, {}});
    return EM_TRUE;
}

EM_BOOL BrowserWebSocketTransport::onMessage(int, const EmscriptenWebSocketMessageEvent* event, void* self) {
    auto& transport = *static_cast<BrowserWebSocketTransport*>(self);
    if (event->isText) return EM_TRUE;  // the server sends none
    // Counted before decoding, so a message without a valid payload still shows in the traffic but
    // queues no event.
    ++transport.traffic_.datagramsReceived;
    transport.traffic_.bytesReceived += event->numBytes;
    if (const auto payload = link::webSocketPayload({event->data, event->numBytes})) {
        // The bytes are copied because the event's buffer lasts only as long as the callback.
        transport.pending_.push_back({TransportEvent::Kind::Received, payload->channel,
                                      proto::Bytes(payload->bytes.begin(), payload->bytes.end()), {}});
    }
    return EM_TRUE;
}

EM_BOOL BrowserWebSocketTransport::onClose(int, const EmscriptenWebSocketCloseEvent* event, void* self) {
    auto& transport = *static_cast<BrowserWebSocketTransport*>(self);
    // Tested first: once the client has asked to leave, the close code no longer matters.
    if (transport.closing_) {
        transport.ended(DisconnectCause::ClientRequest);
    } else if (event->code == link::kCloseServerFull) {
        netLog().warn("the room server is full");
        transport.ended(DisconnectCause::ServerFull);
    } else {
        const auto announced = link::disconnectCodeOf(event->code);
        // open_ is read before ended() clears it, so the cause can differ for a connection that
        // never opened.
        transport.ended(causeFromCode(announced.value_or(proto::DisconnectCode::None), transport.open_));
    }
    return EM_TRUE;
}

void BrowserWebSocketTransport::disconnect() {
    if (socket_ > 0 && open_ && !closing_) {
        // The browser sends what was queued, then the close; its close event ends it.
        closing_ = true;
        emscripten_websocket_close(socket_, link::closeCodeFor(proto::DisconnectCode::ClientLeft), "");
        return;
    }
    // A repeated call waits for the close event already due, which keeps the ending to one
    // Disconnected event.
    if (closing_) return;
    abandon();
    ended(DisconnectCause::ClientRequest);
}

void BrowserWebSocketTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    if (socket_ <= 0 || !open_ || closing_) return;
    std::vector<std::uint8_t> message = link::webSocketMessage(channel, bytes);
    if (emscripten_websocket_send_binary(socket_, message.data(), static_cast<std::uint32_t>(message.size())) < 0) return;
    ++traffic_.datagramsSent;
    // Counts the whole framed message, and only once the browser has accepted it.
    traffic_.bytesSent += message.size();
}

void BrowserWebSocketTransport::service(std::vector<TransportEvent>& events) {
    for (auto& event : pending_) events.push_back(std::move(event));
    pending_.clear();
}

void BrowserWebSocketTransport::ended(DisconnectCause cause) {
    // Also runs inside onClose; after abandon() or a failed connect() the handle is 0 and only the
    // event is queued.
    if (socket_ > 0) emscripten_websocket_delete(socket_);
    socket_ = 0;
    open_ = false;
    closing_ = false;
    pending_.push_back({TransportEvent::Kind::Disconnected, {}, {}, cause});
}

}  // namespace kf::net
#endif
