// The operator's page: every figure per shard in the Prometheus text format, and
// the relay times as percentiles and as a histogram.
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/ops/MetricsPage.h"
#include "server/ops/MetricsServer.h"

namespace kf::server {
namespace {

// The value of the sample line that starts with `series` (name and labels), or -1.
double sampleValue(const std::string& page, const std::string& series) {
    // The space added after the series makes the whole name and label set match, so a longer name
    // with the same beginning is passed over. Lines starting with # never match a series, and -1
    // stands for absent because the figures expected here are never negative.
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
    }
    return -1;
}

TEST(RelayTimes, PercentilesAreTheLimitsOfTheBucketsThatHoldThem) {
    // Of the 100 times added below, ranks 1 to 90 fall in the 50 us bucket, 91 to 99 in the 800 us
    // one and the last in the 6400 us one. So 0.9 still gives 50, while 0.95 and 0.99 give 800.
    // With no times at all the answer is 0.
    RelayTimes times;
    EXPECT_EQ(times.percentileMicros(0.5), 0u);
    times.add(30, 90);    // first bucket: up to 50 us
    times.add(700, 9);    // up to 800 us
    times.add(5000, 1);   // up to 6.4 ms
    const std::pair<double, std::uint64_t> cases[] = {{0.5, 50}, {0.9, 50}, {0.95, 800}, {0.99, 800}, {1.0, 6400}};
    for (const auto& [share, limit] : cases) EXPECT_EQ(times.percentileMicros(share), limit) << share;
    RelayTimes slow;
    slow.add(10'000'000);  // beyond every bound: the last bucket
    EXPECT_EQ(slow.inBucket(RelayTimes::kBuckets - 1), 1u);
    // Merging adds counts and sums. The sum keeps the real times and not the bucket limits: 2700 +
    // 6300 + 5000 + 10,000,000 = 10,014,000 us.
    times += slow;
    EXPECT_EQ(times.count(), 101u);
    EXPECT_EQ(times.sumMicros(), 30u * 90 + 700 * 9 + 5000 + 10'000'000);
}

TEST(MetricsPage, EachShardsFiguresRefusalsAndRelayTimesAreLabelledWithTheShard) {
    // A shard's label is its index in this vector, and details is matched by the same index. The
    // figures differ between shards, so a value under the wrong label shows.
    std::vector<ServerStatus> shards(2);
    shards[0].rooms = 3;
    shards[0].players = 5;
    shards[1].rooms = 7;
    shards[1].datagramsIn = 1234;
    shards[1].datagramsOut = 4321;
    shards[1].gate.refusedFull = 9;
    // recentRelay feeds the quantiles and relay the histogram, so each shard fills only one of
    // them. With 99 of 100 times at 30 us, the 0.99 quantile is still the first bucket's 50 us,
    // and shard 1, with no recent times, reports 0.
    shards[0].recentRelay.add(30, 99);
    shards[0].recentRelay.add(3000, 1);
    shards[1].relay.add(30, 2);
    shards[1].relay.add(700, 1);
    shards[1].draining = true;
    std::vector<ShardDetail> details(2);
    // The quotes inside this reason must come out escaped with backslashes, or they would end the
    // label's value early.
    details[0].dropsByKind["Stream: entries for \"objects\" of other players"] = 4;

    const std::string page = metricsPage(shards, details, FleetFigures{true, 2, 1, 1});
    EXPECT_EQ(sampleValue(page, R"(keepfall_rooms{shard="0"})"), 3);
    EXPECT_EQ(sampleValue(page, R"(keepfall_rooms{shard="1"})"), 7);
    EXPECT_EQ(sampleValue(page, R"(keepfall_players{shard="0"})"), 5);
    EXPECT_EQ(sampleValue(page, R"(keepfall_datagrams_in_total{shard="1"})"), 1234);
    EXPECT_EQ(sampleValue(page, R"(keepfall_datagrams_out_total{shard="1"})"), 4321);
    // Connections refused at the gate and messages dropped by kind share one metric family, told
    // apart by the reason label.
    EXPECT_EQ(sampleValue(page, R"(keepfall_refused_total{shard="1",reason="connection: server full"})"), 9);
    EXPECT_EQ(sampleValue(page, R"(keepfall_refused_total{shard="0",reason="Stream: entries for \"objects\" of other players"})"), 4);
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_recent_seconds{shard="0",quantile="0.5"})"), 50e-6);
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_recent_seconds{shard="0",quantile="0.99"})"), 50e-6);
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_recent_seconds{shard="1",quantile="0.99"})"), 0);
    // The histogram counts upwards to its total.
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_seconds_bucket{shard="1",le="5e-05"})"), 2);
    // No time of shard 1 lies between 50 and 400 us, yet this bucket reads 2 because it includes
    // the ones below it; the 700 us time raises the next to 3.
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_seconds_bucket{shard="1",le="0.0004"})"), 2);
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_seconds_bucket{shard="1",le="0.0008"})"), 3);
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_seconds_bucket{shard="1",le="+Inf"})"), 3);
    EXPECT_EQ(sampleValue(page, R"(keepfall_relay_seconds_count{shard="1"})"), 3);
    EXPECT_EQ(sampleValue(page, R"(keepfall_draining{shard="1"})"), 1);
    EXPECT_EQ(sampleValue(page, "keepfall_fleet_reachable"), 1);
    EXPECT_EQ(sampleValue(page, "keepfall_fleet_servers"), 2);
    EXPECT_EQ(sampleValue(page, "keepfall_fleet_waiting_servers"), 1);
    // Every family is declared once, before its samples.
    EXPECT_EQ(page.find("# TYPE keepfall_rooms gauge"), page.rfind("# TYPE keepfall_rooms gauge"));
    EXPECT_LT(page.find("# TYPE keepfall_rooms gauge"), page.find("keepfall_rooms{"));
    // Without fleet figures the fleet families are left out entirely, not written as zeros.
    EXPECT_EQ(metricsPage(shards, details, std::nullopt).find("keepfall_fleet"), std::string::npos);
}

TEST(MetricsServer, ServesThePageAtMetricsOnLoopbackAndNothingElse) {
    // Counts how often the page is built: once for /metrics, and not for the path answered with
    // 404.
    int asked = 0;
    MetricsServer server([&] {
        ++asked;
        return std::string("keepfall_rooms{shard=\"0\"} 1\n");
    });
    // Port 0 lets the system pick a free port, so the real one is known only after start.
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    ASSERT_NE(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    const auto page = client.Get("/metrics");
    // A result without a response is false and must not be dereferenced, hence ASSERT before the
    // status is read.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "keepfall_rooms{shard=\"0\"} 1\n");
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
    const auto other = client.Get("/");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    EXPECT_EQ(asked, 1);
    server.stop();
    // After stop the request gets no response at all, which differs from an error status.
    EXPECT_FALSE(client.Get("/metrics"));
}

}  // namespace
}  // namespace kf::server
