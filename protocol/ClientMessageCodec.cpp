/*
 * Writes client messages to bytes and reads them back. Most encode functions hand buildMessage a
 * lambda that writes the fields in the order the matching reader takes them, so the two must
 * change together. Decoding passes readBody to decodeFramed, and readBody picks the reader by
 * message type. Bad input is reported through fail on the WireReader, not by the returned message,
 * which means nothing once the reader has failed.
 */
#include "protocol/ClientMessageCodec.h"

#include "protocol/MessageFraming.h"
#include "protocol/StreamEntryReader.h"
#include "protocol/StreamMessageWriter.h"

namespace kf::proto {

namespace {

Hello readHello(WireReader& r) {
    Hello m;
    m.protocolVersion = r.u16();
    m.appId = r.text8(kMaxAppIdBytes);
    m.gameVersion = r.text8(kMaxGameVersionBytes);
    m.region = r.text8(kMaxRegionBytes);
    m.nickname = r.text8(kMaxNicknameBytes);
    return m;
}

CreateRoom readCreateRoom(WireReader& r) {
    CreateRoom m;
    m.maxPlayers = r.u8();
    m.joinOpenRoom = r.boolean();
    return m;
}

Instantiate readInstantiate(WireReader& r) {
    Instantiate m;
    m.networkId = r.i32();
    m.templateName = r.text8(kMaxTemplateNameBytes, 1);
    m.position = r.vec3();
    m.rotation = r.quat();
    return m;
}

CallRequest readCall(WireReader& r) {
    CallRequest m;
    m.networkId = r.i32();
    const std::uint8_t target = r.u8();
    // The cast below still runs after a failure; it is well defined because the enum has a fixed
    // underlying type. With three targets, 3 is the first value refused.
    if (target >= kCallTargetCount) r.fail("unknown call target");
    m.target = static_cast<CallTarget>(target);
    m.operation = r.text8(kMaxOperationNameBytes, 1);
    m.args = readPacked(r, kMaxCallArguments);
    return m;
}

StreamUpdate readStream(WireReader& r) {
    StreamUpdate m;
    m.tick = r.u16();
    const std::size_t count = r.u16();
    if (count == 0 || count > kMaxStreamEntries) r.fail("bad stream entry count");
    // The count comes from the packet, so it must pass the check before memory is reserved for it.
    if (!r.ok()) return m;
    m.entries.reserve(count);
    // Entries travel in runs, so one entry reader is kept for the whole message.
    StreamEntryReader entries(r);
    // The entry during which the reader fails is still appended; the loop ends after it.
    for (std::size_t i = 0; i < count && r.ok(); ++i) m.entries.push_back(entries.next());
    return m;
}

ClientMessage readBody(MessageType type, WireReader& r) {
    switch (type) {
    case MessageType::Hello: return readHello(r);
    case MessageType::JoinRandomRoom: return JoinRandomRoom{};
    case MessageType::CreateRoom: return readCreateRoom(r);
    case MessageType::LeaveRoom: return LeaveRoom{};
    case MessageType::SetNickname: return SetNickname{r.text8(kMaxNicknameBytes)};
    case MessageType::LoadScene: return LoadScene{r.text8(kMaxSceneNameBytes, 1)};
    case MessageType::Instantiate: return readInstantiate(r);
    case MessageType::Remove: return Remove{r.i32()};
    case MessageType::Call: return readCall(r);
    case MessageType::Stream: return readStream(r);
    default: break;
    }
    // The variant has to hold something, so LeaveRoom is only a filler here; the failure is the
    // result.
    r.fail("not a client message");
    return LeaveRoom{};
}

}  // namespace

Bytes encode(const Hello& m) {
    return buildMessage(MessageType::Hello, [&](WireWriter& w) {
        w.u16(m.protocolVersion);
        w.text8(m.appId);
        w.text8(m.gameVersion);
        w.text8(m.region);
        w.text8(m.nickname);
    });
}

Bytes encode(const JoinRandomRoom&) { return buildMessage(MessageType::JoinRandomRoom, [](WireWriter&) {}); }

Bytes encode(const CreateRoom& m) {
    return buildMessage(MessageType::CreateRoom, [&](WireWriter& w) {
        w.u8(m.maxPlayers);
        w.boolean(m.joinOpenRoom);
    });
}

Bytes encode(const LeaveRoom&) { return buildMessage(MessageType::LeaveRoom, [](WireWriter&) {}); }

Bytes encode(const SetNickname& m) {
    return buildMessage(MessageType::SetNickname, [&](WireWriter& w) { w.text8(m.nickname); });
}

Bytes encode(const LoadScene& m) {
    return buildMessage(MessageType::LoadScene, [&](WireWriter& w) { w.text8(m.scene); });
}

Bytes encode(const Instantiate& m) {
    return buildMessage(MessageType::Instantiate, [&](WireWriter& w) {
        w.i32(m.networkId);
        w.text8(m.templateName);
        w.vec3(m.position);
        w.quat(m.rotation);
    });
}

Bytes encode(const Remove& m) {
    return buildMessage(MessageType::Remove, [&](WireWriter& w) { w.i32(m.networkId); });
}

Bytes encode(const CallRequest& m) {
    return buildMessage(MessageType::Call, [&](WireWriter& w) {
        w.i32(m.networkId);
        w.u8(static_cast<std::uint8_t>(m.target));
        w.text8(m.operation);
        writePacked(w, m.args);
    });
}

// The entries go one by one, in their order, to a writer that builds the message itself. An update
// should hold from 1 to kMaxStreamEntries entries, since readStream refuses other counts.
Bytes encode(const StreamUpdate& m) {
    StreamMessageWriter writer(m.tick);
    for (const auto& entry : m.entries) writer.add(entry);
    return writer.finish();
}

Decoded<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> packet, Channel channel) {
    return decodeFramed<ClientMessage>(packet, Direction::ToServer, channel, readBody);
}

}  // namespace kf::proto
