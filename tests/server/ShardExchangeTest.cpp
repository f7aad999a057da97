// What the shards of one server tell each other: a create-or-join on one shard
// marks its lobby open at once, so a search on another shard a moment later
// meets that room instead of opening its own; seats and codes are found where
// they are held.
#include <gtest/gtest.h>

#include "server/core/host/ShardExchange.h"

namespace kf::server {
namespace {

TEST(ShardExchange, TheFirstShardToOpenALobbyIsWhereTheOthersSearchesGo) {
    ShardExchange exchange(3);
    const LobbyKey duel{"keepfall", "1"};
    EXPECT_EQ(exchange.openOrFind(duel, 2), std::nullopt) << "none open: shard 2 opens it";
    EXPECT_EQ(exchange.openOrFind(duel, 0), 2u);
    EXPECT_EQ(exchange.openOrFind(duel, 1), 2u);
    EXPECT_EQ(exchange.shardWithOpenRoom(duel, 0), 2u);
    EXPECT_EQ(exchange.shardWithOpenRoom(duel, 2), std::nullopt) << "a shard never finds itself";
    EXPECT_EQ(exchange.openOrFind(duel, 2), std::nullopt) << "opening again changes nothing";
    EXPECT_EQ(exchange.openOrFind({"keepfall", "2"}, 0), std::nullopt) << "another version is another lobby";
    // The shard's next publication says what really is open.
    exchange.publishOpenLobbies(2, {});
    EXPECT_EQ(exchange.shardWithOpenRoom(duel, 1), std::nullopt);
}

TEST(ShardExchange, KeptSeatsAndCodesAreFoundOnTheShardThatHoldsThem) {
    ShardExchange exchange(2);
    exchange.publishHoldings(1, {{0xfeed, 0x17, 0xbeef}, {"XYZ789", "ABC234"}});
    EXPECT_EQ(exchange.shardHoldingSeat(0x17, 0), 1u);
    EXPECT_EQ(exchange.shardHoldingSeat(0xbeef, 0), 1u);
    EXPECT_EQ(exchange.shardHoldingSeat(0x18, 0), std::nullopt);
    EXPECT_EQ(exchange.shardHoldingSeat(0x17, 1), std::nullopt) << "its own shard asks nobody";
    EXPECT_EQ(exchange.shardHoldingCode("ABC234", 0), 1u);
    EXPECT_EQ(exchange.shardHoldingCode("ABC235", 0), std::nullopt);
    exchange.publishHoldings(1, {});
    EXPECT_EQ(exchange.shardHoldingCode("ABC234", 0), std::nullopt);
}

}  // namespace
}  // namespace kf::server
