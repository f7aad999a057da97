#include "protocol/ServerMessageCodec.h"

#include "protocol/MessageFraming.h"
#include "protocol/ProtocolLimits.h"
#include "protocol/StreamEntryReader.h"
#include "protocol/StreamMessageWriter.h"

namespace kf::proto {

namespace {

void writePlayer(WireWriter& w, const PlayerInfo& player) {
    w.i32(player.actor);
    w.text8(player.nickname);
}

PlayerInfo readPlayer(WireReader& r) {
    PlayerInfo player;
    player.actor = r.i32();
    player.nickname = std::string(r.text8(kMaxNicknameBytes));
    return player;
}

CreateRoomFailed readCreateRoomFailed(WireReader& r) {
    const std::uint8_t reason = r.u8();
    if (reason < 1 || reason > 3) r.fail("unknown refusal");
    return {static_cast<RoomRefusal>(reason)};
}

JoinedRoom readJoinedRoom(WireReader& r) {
    JoinedRoom m;
    m.roomName = std::string(r.text8(kMaxRoomNameBytes, 1));
    m.actor = r.i32();
    m.masterActor = r.i32();
    m.maxPlayers = r.u8();
    m.scene = std::string(r.text8(kMaxSceneNameBytes));
    const std::size_t count = r.u8();
    if (count == 0 || count > kMaxSeats) r.fail("bad player count");
    for (std::size_t i = 0; i < count && r.ok(); ++i) m.players.push_back(readPlayer(r));
    return m;
}

ObjectCreated readObjectCreated(WireReader& r) {
    ObjectCreated m;
    m.networkId = r.i32();
    m.owner = r.i32();
    m.templateName = std::string(r.text8(kMaxTemplateNameBytes, 1));
    m.position = r.vec3();
    m.rotation = r.quat();
    return m;
}

CallDelivered readCallDelivered(WireReader& r) {
    CallDelivered m;
    m.sender = r.i32();
    m.networkId = r.i32();
    if (r.u8() >= kCallTargetCount) r.fail("unknown call target");
    m.operation = std::string(r.text8(kMaxOperationNameBytes, 1));
    m.args = unpack(readPacked(r, kMaxCallArguments));
    return m;
}

StreamDelivered readStreamDelivered(WireReader& r) {
    StreamDelivered m;
    m.sender = r.i32();
    m.tick = r.u16();
    const std::size_t count = r.u16();
    if (count == 0 || count > kMaxStreamEntries) r.fail("bad stream entry count");
    if (!r.ok()) return m;
    m.entries.reserve(count);
    StreamEntryReader entries(r);
    for (std::size_t i = 0; i < count && r.ok(); ++i) {
        const StreamEntry entry = entries.next();
        m.entries.push_back({entry.networkId, unpackCompact(entry.values)});
    }
    return m;
}

ServerMessage readBody(MessageType type, WireReader& r) {
    switch (type) {
    case MessageType::Welcome: return Welcome{};
    case MessageType::JoinRandomFailed: return JoinRandomFailed{};
    case MessageType::CreateRoomFailed: return readCreateRoomFailed(r);
    case MessageType::JoinedRoom: return readJoinedRoom(r);
    case MessageType::PlayerEntered: return PlayerEntered{readPlayer(r)};
    case MessageType::PlayerLeft: {
        const std::int32_t actor = r.i32();
        return PlayerLeft{actor, r.i32()};
    }
    case MessageType::NicknameChanged: return NicknameChanged{readPlayer(r)};
    case MessageType::SceneChanged: return SceneChanged{std::string(r.text8(kMaxSceneNameBytes, 1))};
    case MessageType::ObjectCreated: return readObjectCreated(r);
    case MessageType::ObjectRemoved: return ObjectRemoved{r.i32()};
    case MessageType::CallDelivered: return readCallDelivered(r);
    case MessageType::StreamDelivered: return readStreamDelivered(r);
    case MessageType::LeftRoom: return LeftRoom{};
    default: break;
    }
    r.fail("not a server message");
    return LeftRoom{};
}

}  // namespace

Bytes encode(const Welcome&) { return buildMessage(MessageType::Welcome, [](WireWriter&) {}); }

Bytes encode(const JoinRandomFailed&) { return buildMessage(MessageType::JoinRandomFailed, [](WireWriter&) {}); }

Bytes encode(const CreateRoomFailed& m) {
    return buildMessage(MessageType::CreateRoomFailed,
                        [&](WireWriter& w) { w.u8(static_cast<std::uint8_t>(m.reason)); });
}

Bytes encode(const JoinedRoom& m) {
    return buildMessage(MessageType::JoinedRoom, [&](WireWriter& w) {
        w.text8(m.roomName);
        w.i32(m.actor);
        w.i32(m.masterActor);
        w.u8(m.maxPlayers);
        w.text8(m.scene);
        w.u8(static_cast<std::uint8_t>(m.players.size()));
        for (const auto& player : m.players) writePlayer(w, player);
    });
}

Bytes encode(const PlayerEntered& m) {
    return buildMessage(MessageType::PlayerEntered, [&](WireWriter& w) { writePlayer(w, m.player); });
}

Bytes encode(const PlayerLeft& m) {
    return buildMessage(MessageType::PlayerLeft, [&](WireWriter& w) {
        w.i32(m.actor);
        w.i32(m.masterActor);
    });
}

Bytes encode(const NicknameChanged& m) {
    return buildMessage(MessageType::NicknameChanged, [&](WireWriter& w) { writePlayer(w, m.player); });
}

Bytes encode(const SceneChanged& m) {
    return buildMessage(MessageType::SceneChanged, [&](WireWriter& w) { w.text8(m.scene); });
}

Bytes encode(const ObjectCreated& m) {
    return buildMessage(MessageType::ObjectCreated, [&](WireWriter& w) {
        w.i32(m.networkId);
        w.i32(m.owner);
        w.text8(m.templateName);
        w.vec3(m.position);
        w.quat(m.rotation);
    });
}

Bytes encode(const ObjectRemoved& m) {
    return buildMessage(MessageType::ObjectRemoved, [&](WireWriter& w) { w.i32(m.networkId); });
}

Bytes encode(const LeftRoom&) { return buildMessage(MessageType::LeftRoom, [](WireWriter&) {}); }

Bytes encodeCallDelivered(std::int32_t sender, const CallRequest& call) {
    const std::size_t size = 12 + call.operation.size() + call.args.bytes.size();
    return buildMessage(
        MessageType::CallDelivered,
        [&](WireWriter& w) {
            w.i32(sender);
            w.i32(call.networkId);
            w.u8(static_cast<std::uint8_t>(call.target));
            w.text8(call.operation);
            writePacked(w, call.args);
        },
        size);
}

Bytes encodeStreamDelivered(std::int32_t sender, std::uint16_t tick, std::span<const StreamEntry> entries) {
    StreamMessageWriter writer(sender, tick);
    for (const auto& entry : entries) writer.add(entry);
    return writer.finish();
}

Decoded<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> packet, Channel channel) {
    return decodeFramed<ServerMessage>(packet, Direction::ToClient, channel, readBody);
}

}  // namespace kf::proto
