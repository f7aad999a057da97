// What a server of the fleet reads from the directory is checked as a peer's
// message is: a record of the wrong size, form, types or ranges is refused whole.
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "server/fleet/FleetRecord.h"
#include "server/fleet/FleetUrl.h"

namespace kf::server {
namespace {

// Round trips one valid record through the encoder and decoder, then spoils its text or overfills
// its lists so that each refusal has a single cause. The decoder answers with a variant holding
// either the record or a string with the reason, and the tests check which one came back.
// FleetUrl, the parser of the directory's address, is checked separately from a table.
FleetRecord sample() {
    return {{"10.0.0.7", 29070}, 12, 6, 512, false, {{"keepfall", "1.2"}, {"keepfall", "1.3"}}, {"ABC234", "XYZ789"}};
}

TEST(FleetRecord, WhatOneServerWritesAnotherReadsBackTheSame) {
    const FleetRecord record = sample();
    const auto decoded = decodeFleetRecord(encodeFleetRecord(record));
    // The streamed reason is evaluated only when the assertion fails; on success the variant holds
    // no string and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<FleetRecord>(decoded)) << std::get<std::string>(decoded);
    EXPECT_EQ(std::get<FleetRecord>(decoded), record);
}

TEST(FleetRecord, ARecordOutOfShapeOrRangeIsRefusedWithItsReason) {
    const std::string good = encodeFleetRecord(sample());
    // Edits a copy of the good text, first occurrence only, so the second lobby stays valid when
    // the first is spoiled. A pattern that isn't found fails the expectation, and replace then
    // throws out_of_range.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Neighbouring rows separate the checks: 65536 is an integer out of range, while -1 and 1e9
    // already fail as types. The blank text one byte over the limit must be refused for its size,
    // before parsing could call it not JSON. "ABC230" has the right length, so only its 0 can
    // refuse it.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "not JSON"},
        {"[1,2]", "not an object"},
        {good.substr(0, good.size() - 1), "not JSON"},
        {std::string(kMaxFleetRecordBytes + 1, ' '), "over"},
        {with("\"port\":29070", "\"port\":0"), "port 0"},
        {with("\"port\":29070", "\"port\":65536"), "port out of range"},
        {with("\"port\":29070", "\"port\":-1"), "port of the wrong type"},
        {with("\"port\":29070", "\"port\":\"29070\""), "port of the wrong type"},
        {with("\"players\":12", "\"players\":1e9"), "players of the wrong type"},
        {with("\"players\":12", "\"players\":1000001"), "players out of range"},
        {with("\"host\":\"10.0.0.7\"", "\"host\":\"\""), "host of a wrong length"},
        {with("\"host\":\"10.0.0.7\"", "\"host\":\"10.0.0.7; rm\""), "host of characters"},
        {with("\"host\":\"10.0.0.7\"", "\"host\":\"" + std::string(65, 'a') + "\""), "host of a wrong length"},
        {with("\"draining\":false", "\"draining\":0"), "draining of the wrong type"},
        {with("\"draining\":false,", ""), "no draining"},
        {with("[\"keepfall\",\"1.2\"]", "[\"keepfall\"]"), "a lobby not a pair"},
        {with("[\"keepfall\",\"1.2\"]", "[\"keepfall\",\"" + std::string(33, '9') + "\"]"), "game version of a wrong length"},
        {with("[\"keepfall\",\"1.2\"]", "[\"keepfall\",\"\xff\"]"), "not JSON"},
        {with("\"ABC234\"", "\"ABC23\""), "code of a wrong length"},
        {with("\"ABC234\"", "\"ABC230\""), "a code outside the code alphabet"},
        {with("\"ABC234\"", "7"), "code not a string"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeFleetRecord(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.text;
        EXPECT_NE(std::get<std::string>(decoded).find(c.reason), std::string::npos)
            << c.text << " -> " << std::get<std::string>(decoded);
    }
}

TEST(FleetRecord, ListsLongerThanTheirLimitsAreRefused) {
    FleetRecord many = sample();
    // One more than the limit, with each code valid, so only the count can be at fault. The exact
    // reason expected below also needs this longer text to stay within kMaxFleetRecordBytes.
    many.privateCodes.assign(kMaxFleetCodes + 1, "ABC234");
    const auto codes = decodeFleetRecord(encodeFleetRecord(many));
    ASSERT_TRUE(std::holds_alternative<std::string>(codes));
    EXPECT_EQ(std::get<std::string>(codes), "too many codes");
    // Starts afresh so that the overlong code list can't be the reason for the second refusal.
    many = sample();
    many.openLobbies.assign(kMaxFleetLobbies + 1, {"keepfall", "1"});
    const auto lobbies = decodeFleetRecord(encodeFleetRecord(many));
    ASSERT_TRUE(std::holds_alternative<std::string>(lobbies));
    EXPECT_EQ(std::get<std::string>(lobbies), "too many open lobbies");
}

TEST(FleetUrl, ReadsRedisHostAndPortAndRefusesTheRest) {
    // Without a port the default is 6379, and a bare trailing slash is accepted although a path
    // such as /3 is not. 70000 must be refused rather than wrapped to 4464 in 16 bits.
    const struct {
        const char* url;
        bool valid;
        const char* host;
        std::uint16_t port;
    } cases[] = {
        {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380},
        {"redis://directory.internal", true, "directory.internal", 6379},
        {"redis://directory:7000/", true, "directory", 7000},
        {"http://127.0.0.1:6379", false, "", 0},
        {"redis://", false, "", 0},
        {"redis://host:0", false, "", 0},
        {"redis://host:70000", false, "", 0},
        {"redis://host:12ab", false, "", 0},
        {"redis://user@host:6379", false, "", 0},
        {"redis://host:6379/3", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto parsed = FleetUrl::parse(c.url);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.url;
        // Refused addresses have nothing more to compare; their host and port columns are only
        // fillers.
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, c.host) << c.url;
        EXPECT_EQ(parsed->port, c.port) << c.url;
    }
}

}  // namespace
}  // namespace kf::server
