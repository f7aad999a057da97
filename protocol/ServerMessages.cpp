/*
 * Turns the refusal codes the server sends into short English phrases for people to read.
 */
#include "protocol/ServerMessages.h"

namespace kf::proto {

const char* roomRefusalName(RoomRefusal reason) {
    switch (reason) {
    case RoomRefusal::ServerFull: return "the server holds its maximum of rooms";
    case RoomRefusal::AlreadyInRoom: return "already in a room";
    case RoomRefusal::InvalidSeatCount: return "a room holds 1 or 2 players";
    }
    // Reached only by a value that is none of the enumerators, which a cast from a number can
    // produce. It stands after the switch instead of in a default case, so a compiler can still
    // warn when a new enumerator has no text.
    return "unknown reason";
}

const char* creationRefusalName(CreationRefusal reason) {
    switch (reason) {
    case CreationRefusal::TemplateNotAllowed: return "the room's creator allows no such object";
    case CreationRefusal::NoCopyLeft: return "the room's creator allows no more live copies of it";
    }
    return "unknown reason";
}

const char* privateJoinRefusalName(PrivateJoinRefusal reason) {
    switch (reason) {
    case PrivateJoinRefusal::NoSuchRoom: return "no room has that code";
    case PrivateJoinRefusal::Expired: return "the room of that code closed unjoined";
    case PrivateJoinRefusal::RoomFull: return "the room of that code is full";
    case PrivateJoinRefusal::TooManyGuesses: return "too many codes tried";
    }
    return "unknown reason";
}

}  // namespace kf::proto
