/*
 * Turns a fleet record into one line of JSON and back again. Encoding writes the record as it
 * stands; decoding checks size, form, types and ranges, and gives either a whole record or the
 * reason it was refused. The checks throw a private Refusal from whatever depth they fail at, and
 * decodeFleetRecord turns it into its return value. Both directions must agree on the keys: one
 * renamed on the writing side alone makes decoding refuse the record.
 */
#include "server/fleet/FleetRecord.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "protocol/ProtocolLimits.h"
#include "protocol/Utf8.h"
#include "server/core/room/RoomCodes.h"

namespace kf::server {

using nlohmann::json;

namespace {

// Carries the reason from a failed check up to decodeFleetRecord, which catches this type alone.
struct Refusal {
    std::string reason;
};

// The result refers into the object, so it must not outlive the document. Keys that are never
// asked for are ignored.
const json& field(const json& object, const char* name, json::value_t type) {
    const auto it = object.find(name);
    if (it == object.end()) throw Refusal{std::string("no ") + name};
    // Unsigned and signed integers both read as numbers in range below.
    const bool number = type == json::value_t::number_unsigned &&
                        (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0));
    // Types must match exactly, save that a signed integer of 0 or more passes where an unsigned
    // one is asked for. A 3.0 is a float and is refused.
    if (it->type() != type && !number) throw Refusal{std::string(name) + " of the wrong type"};
    return *it;
}

std::uint32_t count(const json& object, const char* name, std::uint32_t max) {
    const auto value = field(object, name, json::value_t::number_unsigned).get<std::uint64_t>();
    // Compared in 64 bits, before the cast: 4294967297 narrowed first would become 1 and pass.
    if (value > max) throw Refusal{std::string(name) + " out of range"};
    return static_cast<std::uint32_t>(value);
}

std::string text(const json& value, const char* what, std::size_t minBytes, std::size_t maxBytes) {
    if (!value.is_string()) throw Refusal{std::string(what) + " not a string"};
    const auto& s = value.get_ref<const std::string&>();
    // Lengths count bytes, not characters, and both bounds are themselves allowed.
    if (s.size() < minBytes || s.size() > maxBytes || !proto::isValidUtf8(s)) {
        throw Refusal{std::string(what) + " of a wrong length or not UTF-8"};
    }
    return s;
}

// The colon is there for IPv6 addresses.
bool hostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':';
}

bool codeCharacter(char c) { return kRoomCodeAlphabet.find(c) != std::string_view::npos; }

FleetRecord read(const json& doc) {
    if (!doc.is_object()) throw Refusal{"not an object"};
    FleetRecord record;
    record.address.host = text(field(doc, "host", json::value_t::string), "host", 1, proto::kMaxServerHostBytes);
    if (!std::all_of(record.address.host.begin(), record.address.host.end(), hostCharacter)) {
        throw Refusal{"host of characters no address has"};
    }
    const std::uint32_t port = count(doc, "port", 65535);
    if (port == 0) throw Refusal{"port 0"};
    record.address.port = static_cast<std::uint16_t>(port);
    record.players = count(doc, "players", kMaxFleetCount);
    record.rooms = count(doc, "rooms", kMaxFleetCount);
    record.maxRooms = count(doc, "maxRooms", kMaxFleetCount);
    record.draining = field(doc, "draining", json::value_t::boolean).get<bool>();
    const json& lobbies = field(doc, "open", json::value_t::array);
    // Checked before the loop, so an overlong list is refused without copying its entries.
    if (lobbies.size() > kMaxFleetLobbies) throw Refusal{"too many open lobbies"};
    for (const json& lobby : lobbies) {
        if (!lobby.is_array() || lobby.size() != 2) throw Refusal{"a lobby not a pair"};
        record.openLobbies.push_back({text(lobby[0], "app id", 0, proto::kMaxAppIdBytes),
                                      text(lobby[1], "game version", 0, proto::kMaxGameVersionBytes)});
    }
    const json& codes = field(doc, "codes", json::value_t::array);
    if (codes.size() > kMaxFleetCodes) throw Refusal{"too many codes"};
    for (const json& code : codes) {
        std::string c = text(code, "code", proto::kRoomCodeLength, proto::kRoomCodeLength);
        if (!std::all_of(c.begin(), c.end(), codeCharacter)) throw Refusal{"a code outside the code alphabet"};
        record.privateCodes.push_back(std::move(c));
    }
    return record;
}

}  // namespace

std::string encodeFleetRecord(const FleetRecord& record) {
    // Begins as an array so that a record without lobbies is written as [], which read() accepts;
    // a null would be of the wrong type.
    json lobbies = json::array();
    for (const LobbyKey& lobby : record.openLobbies) lobbies.push_back({lobby.appId, lobby.gameVersion});
    const json doc = {{"host", record.address.host},   {"port", record.address.port}, {"players", record.players},
                      {"rooms", record.rooms},         {"maxRooms", record.maxRooms}, {"draining", record.draining},
                      {"open", std::move(lobbies)},    {"codes", record.privateCodes}};
    // With the default handler, a string that is not UTF-8 would make dump throw; here its bad
    // bytes become U+FFFD.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::variant<FleetRecord, std::string> decodeFleetRecord(std::string_view text) {
    // Measured before parsing, so an oversized text costs no parse. Exactly 262144 bytes still
    // passes.
    if (text.size() > kMaxFleetRecordBytes) return std::string("over ") + std::to_string(kMaxFleetRecordBytes) + " bytes";
    // The false turns exceptions off: broken JSON comes back as a discarded value.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return std::string("not JSON");
    try {
        return read(doc);
    } catch (const Refusal& refusal) {
        return refusal.reason;
    }
}

}  // namespace kf::server
