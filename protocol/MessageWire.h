/*
 * Spells out the body of each message as a sequence of calls on io, and the order of those calls
 * is the wire format. encode and decodeMessage pick the specialisation by message type: a
 * FieldWriter puts the values out and ignores the limits, while a FieldReader fills the message
 * and enforces them. A failed check does not end the sequence; later calls still run, and
 * decodeFramed discards the message at the end. Both ends must therefore share the same order, and
 * the length sums in MessageType.cpp must follow any change.
 */
#pragma once
#include "protocol/CallTarget.h"
#include "protocol/ClientMessages.h"
#include "protocol/FieldReader.h"
#include "protocol/MessageType.h"
#include "protocol/ProtocolLimits.h"
#include "protocol/ServerMessages.h"

namespace kf::proto {

// The wire description of every message: its type and its fields in order, with
// the limits a reader holds them to. One description serves both ends: fields(io, m)
// runs with a FieldWriter to encode and a FieldReader to decode, so what is read is
// exactly what is written. A message another writer writes is described for
// reading only.
template <class Message> struct MessageWire;

// Has no type constant because it is only a part of other messages: an item of JoinedRoom's list
// and the whole body of PlayerEntered and NicknameChanged. It must stay above the specialisations
// that name it, which need it complete.
template <> struct MessageWire<PlayerInfo> {
    static void fields(auto& io, auto& m) {
        io.i32(m.actor);
        // With no minimum given, an empty nickname passes. A three-byte nickname makes the entry 4
        // + 1 + 3 = 8 bytes.
        io.text8(m.nickname, kMaxNicknameBytes);
    }
};

// A call's body, shared by the request and its relay (whose receiver has no use
// for the target but gets it checked all the same).
void callFields(auto& io, auto& networkId, auto& target, auto& operation, auto& args) {
    io.i32(networkId);
    // Both ends of the range are included, so the last valid code is one below the count: a count
    // of 3 would admit codes up to 2.
    io.code(target, CallTarget::All, static_cast<CallTarget>(kCallTargetCount - 1), "unknown call target");
    // The minimum of 1 refuses a call without an operation name.
    io.text8(operation, kMaxOperationNameBytes, 1);
    // When reading, the type of args picks the overload: a PackedValues keeps the list encoded, a
    // vector of WireValue gets it unpacked.
    io.packed(args, kMaxCallArguments);
}

// An object's placement, shared by the request and the server's announcement.
void placementFields(auto& io, auto& m) {
    // With a one-byte name the placement takes 1 + 1 + 12 + 16 = 30 bytes, the part that
    // kInstantiateMin adds to the type and network id.
    io.text8(m.templateName, kMaxTemplateNameBytes, 1);
    io.vec3(m.position);
    io.quat(m.rotation);
}

// Client to server.

template <> struct MessageWire<Hello> {
    static constexpr MessageType type = MessageType::Hello;
    static void fields(auto& io, auto& m) {
        // Only read here, not compared with anything: a differing version still decodes, and
        // judging it is left to whoever receives the Hello.
        io.u16(m.protocolVersion);
        io.text8(m.appId, kMaxAppIdBytes);
        io.text8(m.gameVersion, kMaxGameVersionBytes);
        io.text8(m.region, kMaxRegionBytes);
        io.text8(m.nickname, kMaxNicknameBytes);
    }
};

// An empty description means the type byte is the whole message; a body byte after it would be
// refused.
template <> struct MessageWire<JoinRandomRoom> {
    static constexpr MessageType type = MessageType::JoinRandomRoom;
    static void fields(auto&, auto&) {}
};

// An item of the policy's list, never a message of its own, so it has no type.
template <> struct MessageWire<CreationAllowance> {
    static void fields(auto& io, auto& m) {
        io.text8(m.templateName, kMaxTemplateNameBytes, 1);
        io.u8(m.liveCopies);
        // Passes 1 to 255. The check does nothing when writing, so a sender holding 0 still sends
        // it and the reader at the other end refuses.
        io.require(m.liveCopies > 0, "an allowance of no copies");
    }
};

// A room's creation policy, shared by the random and the private room's request.
void creationPolicyFields(auto& io, auto& policy) {
    io.boolean(policy.restricted);
    // The minimum is 0, so a restricted room with an empty list is valid.
    io.list8(policy.allowed, 0, kMaxCreationAllowances, "too many allowances");
    // These rules span several fields, so they must come after the reads that fill them. Their
    // conditions are evaluated when writing too, though the result is then ignored.
    io.require(policy.restricted || policy.allowed.empty(), "allowances in an open room");
    io.require(distinctTemplates(policy.allowed), "a template allowed twice");
}

template <> struct MessageWire<CreateRoom> {
    static constexpr MessageType type = MessageType::CreateRoom;
    static void fields(auto& io, auto& m) {
        // Any byte value passes here; a seat count can still be turned down with a
        // CreateRoomFailed whose reason is InvalidSeatCount.
        io.u8(m.maxPlayers);
        io.boolean(m.joinOpenRoom);
        creationPolicyFields(io, m.othersMayCreate);
    }
};

// The policy follows the type byte directly, so with an equal policy this is two bytes shorter
// than CreateRoom, which puts seats and the join flag first.
template <> struct MessageWire<CreatePrivateRoom> {
    static constexpr MessageType type = MessageType::CreatePrivateRoom;
    static void fields(auto& io, auto& m) { creationPolicyFields(io, m.othersMayCreate); }
};

template <> struct MessageWire<JoinPrivateRoom> {
    static constexpr MessageType type = MessageType::JoinPrivateRoom;
    static void fields(auto& io, auto& m) {
        // Equal maximum and minimum admit exactly one length, which is why the table row has a
        // fixed size.
        io.text8(m.code, kRoomCodeLength, kRoomCodeLength);
    }
};

template <> struct MessageWire<LeaveRoom> {
    static constexpr MessageType type = MessageType::LeaveRoom;
    static void fields(auto&, auto&) {}
};

template <> struct MessageWire<SetNickname> {
    static constexpr MessageType type = MessageType::SetNickname;
    static void fields(auto& io, auto& m) { io.text8(m.nickname, kMaxNicknameBytes); }
};

template <> struct MessageWire<LoadScene> {
    static constexpr MessageType type = MessageType::LoadScene;
    // A request must name a scene, whereas JoinedRoom may carry an empty one.
    static void fields(auto& io, auto& m) { io.text8(m.scene, kMaxSceneNameBytes, 1); }
};

// ObjectCreated has the same layout with the owner inserted after the network id, which makes it
// four bytes longer.
template <> struct MessageWire<Instantiate> {
    static constexpr MessageType type = MessageType::Instantiate;
    static void fields(auto& io, auto& m) {
        io.i32(m.networkId);
        placementFields(io, m);
    }
};

template <> struct MessageWire<Remove> {
    static constexpr MessageType type = MessageType::Remove;
    static void fields(auto& io, auto& m) { io.i32(m.networkId); }
};

template <> struct MessageWire<CallRequest> {
    static constexpr MessageType type = MessageType::Call;
    // Unlike the relay, the request keeps the target it reads.
    static void fields(auto& io, auto& m) { callFields(io, m.networkId, m.target, m.operation, m.args); }
};

// Only read here: StreamMessageWriter writes it, packing entries into runs.
template <> struct MessageWire<StreamUpdate> {
    static constexpr MessageType type = MessageType::Stream;
    // Taking a FieldReader instead of auto makes DescribedForWriting false for this message, so
    // passing it to encode does not compile.
    static void fields(FieldReader& io, StreamUpdate& m) {
        io.u16(m.tick);
        io.u8(m.part);
        io.u8(m.baseAge);
        // Must come last: the entries start with their own two-byte count and run to the end of
        // the packet, where leftover bytes are refused.
        io.streamEntries(m.entries);
    }
};

// Fixed at 1 + 4 + 2 + 1 = 8 bytes, and laid out exactly like StreamAcked in the other direction.
template <> struct MessageWire<StreamAck> {
    static constexpr MessageType type = MessageType::StreamAck;
    static void fields(auto& io, auto& m) {
        io.i32(m.actor);
        io.u16(m.tick);
        io.u8(m.part);
    }
};

// The rejoin messages carry only the secret.
void secretFields(auto& io, auto& m) { io.text8(m.secret, kMaxRejoinSecretBytes, kMinRejoinSecretBytes); }

// KeepSeat, Rejoin and FindKeptSeat differ on the wire only in their type byte.
template <> struct MessageWire<KeepSeat> {
    static constexpr MessageType type = MessageType::KeepSeat;
    static void fields(auto& io, auto& m) { secretFields(io, m); }
};

template <> struct MessageWire<Rejoin> {
    static constexpr MessageType type = MessageType::Rejoin;
    static void fields(auto& io, auto& m) { secretFields(io, m); }
};

template <> struct MessageWire<FindKeptSeat> {
    static constexpr MessageType type = MessageType::FindKeptSeat;
    static void fields(auto& io, auto& m) { secretFields(io, m); }
};

// Server to client.

template <> struct MessageWire<Welcome> {
    static constexpr MessageType type = MessageType::Welcome;
    static void fields(auto&, auto&) {}
};

template <> struct MessageWire<JoinRandomFailed> {
    static constexpr MessageType type = MessageType::JoinRandomFailed;
    static void fields(auto&, auto&) {}
};

template <> struct MessageWire<CreateRoomFailed> {
    static constexpr MessageType type = MessageType::CreateRoomFailed;
    static void fields(auto& io, auto& m) {
        // The range rests on the enumerators' order. A reason added after InvalidSeatCount is
        // refused by the reader until the upper bound here moves with it.
        io.code(m.reason, RoomRefusal::ServerFull, RoomRefusal::InvalidSeatCount, "unknown refusal");
    }
};

template <> struct MessageWire<JoinedRoom> {
    static constexpr MessageType type = MessageType::JoinedRoom;
    static void fields(auto& io, auto& m) {
        io.text8(m.roomName, kMaxRoomNameBytes, 1);
        io.i32(m.actor);
        io.i32(m.masterActor);
        io.u8(m.maxPlayers);
        // May be empty, unlike the room name.
        io.text8(m.scene, kMaxSceneNameBytes);
        // An empty list is refused, so at least one player is present in any message that decodes.
        io.list8(m.players, 1, kMaxSeats, "bad player count");
    }
};

template <> struct MessageWire<PlayerEntered> {
    static constexpr MessageType type = MessageType::PlayerEntered;
    // Reuses the list item's description, so a player has the same bytes here as in JoinedRoom.
    static void fields(auto& io, auto& m) { MessageWire<PlayerInfo>::fields(io, m.player); }
};

template <> struct MessageWire<PlayerLeft> {
    static constexpr MessageType type = MessageType::PlayerLeft;
    static void fields(auto& io, auto& m) {
        io.i32(m.actor);
        io.i32(m.masterActor);
    }
};

template <> struct MessageWire<NicknameChanged> {
    static constexpr MessageType type = MessageType::NicknameChanged;
    static void fields(auto& io, auto& m) { MessageWire<PlayerInfo>::fields(io, m.player); }
};

template <> struct MessageWire<SceneChanged> {
    static constexpr MessageType type = MessageType::SceneChanged;
    static void fields(auto& io, auto& m) { io.text8(m.scene, kMaxSceneNameBytes, 1); }
};

template <> struct MessageWire<ObjectCreated> {
    static constexpr MessageType type = MessageType::ObjectCreated;
    static void fields(auto& io, auto& m) {
        io.i32(m.networkId);
        io.i32(m.owner);
        placementFields(io, m);
    }
};

template <> struct MessageWire<ObjectRemoved> {
    static constexpr MessageType type = MessageType::ObjectRemoved;
    static void fields(auto& io, auto& m) { io.i32(m.networkId); }
};

// Only read here: encodeCallDelivered writes it from the request.
template <> struct MessageWire<CallDelivered> {
    static constexpr MessageType type = MessageType::CallDelivered;
    static void fields(FieldReader& io, CallDelivered& m) {
        // CallDelivered has no target field, so the code lands in this local and is dropped. An
        // unknown target still refuses the whole message.
        CallTarget target = CallTarget::All;
        // The sender stands in front of the body, and what follows has the same layout as the
        // CallRequest.
        io.i32(m.sender);
        callFields(io, m.networkId, target, m.operation, m.args);
    }
};

// Only read here: StreamMessageWriter writes it from the request's entries.
template <> struct MessageWire<StreamDelivered> {
    static constexpr MessageType type = MessageType::StreamDelivered;
    static void fields(FieldReader& io, StreamDelivered& m) {
        // Apart from this leading sender, the layout is that of StreamUpdate.
        io.i32(m.sender);
        io.u16(m.tick);
        io.u8(m.part);
        io.u8(m.baseAge);
        io.streamEntries(m.entries);
    }
};

template <> struct MessageWire<StreamAcked> {
    static constexpr MessageType type = MessageType::StreamAcked;
    static void fields(auto& io, auto& m) {
        io.i32(m.actor);
        io.u16(m.tick);
        io.u8(m.part);
    }
};

template <> struct MessageWire<LeftRoom> {
    static constexpr MessageType type = MessageType::LeftRoom;
    static void fields(auto&, auto&) {}
};

template <> struct MessageWire<CreationRefused> {
    static constexpr MessageType type = MessageType::CreationRefused;
    static void fields(auto& io, auto& m) {
        io.i32(m.networkId);
        // Relies on TemplateNotAllowed and NoCopyLeft being the lowest and highest reasons.
        io.code(m.reason, CreationRefusal::TemplateNotAllowed, CreationRefusal::NoCopyLeft, "unknown refusal");
    }
};

template <> struct MessageWire<PlayerAway> {
    static constexpr MessageType type = MessageType::PlayerAway;
    static void fields(auto& io, auto& m) {
        io.i32(m.actor);
        io.i32(m.masterActor);
        io.i32(m.graceMs);
        // The value travels signed, so the sign needs its own check: 0 passes and -1 is refused.
        io.require(m.graceMs >= 0, "a negative grace");
    }
};

template <> struct MessageWire<PlayerReturned> {
    static constexpr MessageType type = MessageType::PlayerReturned;
    static void fields(auto& io, auto& m) {
        io.i32(m.actor);
        io.i32(m.masterActor);
    }
};

template <> struct MessageWire<RejoinFailed> {
    static constexpr MessageType type = MessageType::RejoinFailed;
    static void fields(auto&, auto&) {}
};

template <> struct MessageWire<KeptSeat> {
    static constexpr MessageType type = MessageType::KeptSeat;
    static void fields(auto& io, auto& m) {
        io.i32(m.graceLeftMs);
        io.require(m.graceLeftMs >= 0, "a negative grace");
    }
};

// A list item without a type of its own; each adds four bytes to ObjectsPassed.
template <> struct MessageWire<PassedObject> {
    static void fields(auto& io, auto& m) { io.i32(m.networkId); }
};

template <> struct MessageWire<ObjectsPassed> {
    static constexpr MessageType type = MessageType::ObjectsPassed;
    static void fields(auto& io, auto& m) {
        io.i32(m.fromActor);
        io.i32(m.toActor);
        // The sender must keep the list between 1 and kMaxObjectsPassed, since the writer does not
        // check it. Three objects give 1 + 8 + 1 + 12 = 22 bytes.
        io.list8(m.objects, 1, kMaxObjectsPassed, "bad count of passed objects");
    }
};

template <> struct MessageWire<PrivateJoinFailed> {
    static constexpr MessageType type = MessageType::PrivateJoinFailed;
    static void fields(auto& io, auto& m) {
        // NoSuchRoom and TooManyGuesses must remain the outermost values of the enum for this
        // range to cover the reasons.
        io.code(m.reason, PrivateJoinRefusal::NoSuchRoom, PrivateJoinRefusal::TooManyGuesses, "unknown refusal");
    }
};

template <> struct MessageWire<PrivateRoomExpired> {
    static constexpr MessageType type = MessageType::PrivateRoomExpired;
    static void fields(auto&, auto&) {}
};

template <> struct MessageWire<Redirect> {
    static constexpr MessageType type = MessageType::Redirect;
    static void fields(auto& io, auto& m) {
        // An empty host is refused, so the shortest Redirect is 1 + 1 + 1 + 2 = 5 bytes; the port
        // is taken with any value, 0 included.
        io.text8(m.host, kMaxServerHostBytes, 1);
        io.u16(m.port);
    }
};

}  // namespace kf::proto
