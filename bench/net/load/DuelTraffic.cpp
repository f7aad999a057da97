/*
 * Writes the traffic of recorded duels as JSON text and reads it back. Both directions go through
 * one helper per side of the duel, and they share nothing but the key names, so a key changed in
 * the writer has to change in the reader too. Reading treats each key as required: a missing one
 * throws inside the helpers, and load turns that into an empty result with a message on standard
 * error.
 */
#include "bench/net/load/DuelTraffic.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kf::bench {

namespace {

nlohmann::json roleJson(const RoleTraffic& r) {
    // A braced list of pairs that each start with a string becomes a JSON object, and the maps
    // inside become nested objects keyed by operation name.
    return {{"callsPerSecond", r.callsPerSecond},
            {"callBytes", r.callBytes},
            {"streamMessagesPerSecond", r.streamMessagesPerSecond},
            {"streamMessageBytes", r.streamMessageBytes},
            {"streamEntries", r.streamEntries},
            {"createsPerSecond", r.createsPerSecond},
            {"removesPerSecond", r.removesPerSecond}};
}

RoleTraffic roleFrom(const nlohmann::json& j) {
    RoleTraffic r;
    // at() throws when the key is absent and get() when the type does not fit, so the struct's
    // zero defaults do not stand in for a missing field.
    r.callsPerSecond = j.at("callsPerSecond").get<std::map<std::string, double>>();
    r.callBytes = j.at("callBytes").get<std::map<std::string, double>>();
    r.streamMessagesPerSecond = j.at("streamMessagesPerSecond").get<double>();
    r.streamMessageBytes = j.at("streamMessageBytes").get<double>();
    r.streamEntries = j.at("streamEntries").get<std::vector<int>>();
    r.createsPerSecond = j.at("createsPerSecond").get<double>();
    r.removesPerSecond = j.at("removesPerSecond").get<double>();
    return r;
}

}  // namespace

std::string DuelTraffic::toJson() const {
    const nlohmann::json j{{"duels", duels},
                           {"battleSeconds", battleSeconds},
                           {"unitsOnField", unitsOnField},
                           {"master", roleJson(master)},
                           {"client", roleJson(client)}};
    // An indent of 1 puts each field on its own line.
    return j.dump(1);
}

std::optional<DuelTraffic> DuelTraffic::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", file.string().c_str());
        return std::nullopt;
    }
    // Syntax errors, missing keys and wrong types all throw types derived from json::exception, so
    // one handler covers them.
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        DuelTraffic t;
        t.duels = j.at("duels").get<int>();
        t.battleSeconds = j.at("battleSeconds").get<double>();
        t.unitsOnField = j.at("unitsOnField").get<double>();
        t.master = roleFrom(j.at("master"));
        t.client = roleFrom(j.at("client"));
        return t;
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "%s is not a recorded duel traffic: %s\n", file.string().c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace kf::bench
