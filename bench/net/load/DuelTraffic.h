#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kf::bench {

// What one side of a duel sends per second of battle.
struct RoleTraffic {
    std::map<std::string, double> callsPerSecond;  // by operation name
    std::map<std::string, double> callBytes;       // mean encoded message bytes, by operation name
    double streamMessagesPerSecond = 0.0;
    double streamMessageBytes = 0.0;  // mean encoded bytes
    std::vector<int> streamEntries;   // entries of each stream message, in the order sent
    double createsPerSecond = 0.0;
    double removesPerSecond = 0.0;
};

// The traffic of built-in duels, recorded by keepfall-duelrecord and played
// back by keepfall-netload: the master's side (which creates and streams
// every unit) and the client's (its requests).
struct DuelTraffic {
    int duels = 0;
    double battleSeconds = 0.0;
    double unitsOnField = 0.0;  // mean over the battles, both sides
    RoleTraffic master, client;

    std::string toJson() const;
    // Nothing (with the reason on standard error) when the file cannot be read.
    static std::optional<DuelTraffic> load(const std::filesystem::path& file);
};

}  // namespace kf::bench
