/*
 * Builds the metrics text from figures the caller has already collected. metricsPage appends to
 * one Page, family by family: a family's HELP and TYPE lines come first, then its samples, shard
 * by shard. A shard's label is its index in the vector, so the caller must keep the shards in the
 * same order from one page to the next, or the series change places. Times arrive in microseconds
 * and leave in seconds.
 */
#include "server/ops/MetricsPage.h"

#include <spdlog/fmt/fmt.h>

namespace kf::server {

namespace {

// A label value as the text format quotes it.
std::string escaped(std::string_view value) {
    // One pass over the input, so a backslash added for a quote is not escaped again: a"b becomes
    // a\"b.
    std::string out;
    for (const char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Gathers the text. It does not check the order of calls: family must come once, before the
// samples of that name.
class Page {
public:
    void family(const char* name, const char* type, const char* help) {
        text_ += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
    }
    void sample(std::string_view name, std::string_view labels, double value) {
        // The doubled braces print as single ones around the labels, as in name{shard="0"} 5.
        text_ += fmt::format("{}{{{}}} {}\n", name, labels, value);
    }
    void sample(std::string_view name, double value) { text_ += fmt::format("{} {}\n", name, value); }
    // Moves the text out, so the page is finished after this call.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string shardLabel(std::size_t shard) { return fmt::format("shard=\"{}\"", shard); }

// One family with a sample for each shard; value picks the figure out of a shard's status.
void perShard(Page& page, const std::vector<ServerStatus>& shards, const char* name, const char* type,
              const char* help, auto value) {
    page.family(name, type, help);
    // Counters pass through double, which holds whole numbers exactly up to 2^53.
    for (std::size_t i = 0; i < shards.size(); ++i) page.sample(name, shardLabel(i), double(value(shards[i])));
}

// Puts two sources into one family: the fixed reasons of the connection gate, and the kinds of
// dropped message from the shard's details. The "connection: " prefix marks the first sort. Each
// shard and reason should come up once, as a repeated label set would make the page invalid.
void refusals(Page& page, const std::vector<ServerStatus>& shards, const std::vector<ShardDetail>& details) {
    page.family("keepfall_refused_total", "counter",
                "Connection requests and messages the server refused or dropped, by reason");
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const GateStats& gate = shards[i].gate;
        // These reasons hold no quote, backslash or newline, so they go into the label without
        // escaping.
        const std::pair<const char*, std::uint64_t> gateReasons[] = {
            {"connection: no cookie", gate.requestsWithoutCookie},
            {"connection: server full", gate.refusedFull},
            {"connection: handshake deferred", gate.handshakesDeferred},
            {"connection: repeated request", gate.repeatsDropped},
            {"connection: deferred for its address", gate.deferredForAddress},
        };
        for (const auto& [reason, count] : gateReasons) {
            page.sample("keepfall_refused_total", fmt::format("{},reason=\"{}\"", shardLabel(i), reason), double(count));
        }
        // The details may be fewer than the shards; such a shard still gets its gate figures.
        if (i >= details.size()) continue;
        for (const auto& [kind, count] : details[i].dropsByKind) {
            page.sample("keepfall_refused_total", fmt::format("{},reason=\"{}\"", shardLabel(i), escaped(kind)),
                        double(count));
        }
    }
}

// Gives relay times in two forms: ready percentiles of the recent window, and a histogram since
// the start, from which the reader can work out rates and percentiles over a span of its own
// choosing.
void relayTimes(Page& page, const std::vector<ServerStatus>& shards) {
    page.family("keepfall_relay_recent_seconds", "gauge",
                "Relay time inside the server over the last 10 to 20 seconds, at the 50th and 99th percentile");
    for (std::size_t i = 0; i < shards.size(); ++i) {
        for (const double q : {0.5, 0.99}) {
            // 2500 microseconds are written as 0.0025.
            page.sample("keepfall_relay_recent_seconds", fmt::format("{},quantile=\"{}\"", shardLabel(i), q),
                        double(shards[i].recentRelay.percentileMicros(q)) / 1e6);
        }
    }
    page.family("keepfall_relay_seconds", "histogram", "Relay time inside the server since it started");
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const RelayTimes& relay = shards[i].relay;
        std::uint64_t cumulative = 0;
        // A bucket in this format counts everything up to its limit, so the counts are added up on
        // the way. The last bucket is left out, as +Inf stands in for it: with three buckets
        // holding 3, 5 and 1, the lines read 3, 8 and then 9 from count().
        for (std::size_t b = 0; b + 1 < RelayTimes::kBuckets; ++b) {
            cumulative += relay.inBucket(b);
            page.sample("keepfall_relay_seconds_bucket",
                        fmt::format("{},le=\"{}\"", shardLabel(i), double(RelayTimes::bucketLimitMicros(b)) / 1e6),
                        double(cumulative));
        }
        // The +Inf bucket and the _count sample must be equal, so both come from count().
        page.sample("keepfall_relay_seconds_bucket", fmt::format("{},le=\"+Inf\"", shardLabel(i)), double(relay.count()));
        page.sample("keepfall_relay_seconds_sum", shardLabel(i), double(relay.sumMicros()) / 1e6);
        page.sample("keepfall_relay_seconds_count", shardLabel(i), double(relay.count()));
    }
}

}  // namespace

// shards and details are matched by index, so entry i of both must describe the same shard.
std::string metricsPage(const std::vector<ServerStatus>& shards, const std::vector<ShardDetail>& details,
                        const std::optional<FleetFigures>& fleet) {
    Page page;
    perShard(page, shards, "keepfall_rooms", "gauge", "Rooms open", [](const ServerStatus& s) { return s.rooms; });
    perShard(page, shards, "keepfall_players", "gauge", "Players seated in rooms",
             [](const ServerStatus& s) { return s.players; });
    perShard(page, shards, "keepfall_peers", "gauge", "Connections", [](const ServerStatus& s) { return s.peers; });
    perShard(page, shards, "keepfall_datagrams_in_total", "counter", "UDP datagrams received",
             [](const ServerStatus& s) { return s.datagramsIn; });
    perShard(page, shards, "keepfall_datagrams_out_total", "counter", "UDP datagrams sent",
             [](const ServerStatus& s) { return s.datagramsOut; });
    perShard(page, shards, "keepfall_messages_in_total", "counter", "Messages received from players",
             [](const ServerStatus& s) { return s.core.messagesIn; });
    perShard(page, shards, "keepfall_messages_out_total", "counter", "Messages sent to players",
             [](const ServerStatus& s) { return s.core.messagesOut; });
    perShard(page, shards, "keepfall_peers_cut_off_total", "counter", "Connections cut off for what they sent",
             [](const ServerStatus& s) { return s.core.peersCutOff; });
    perShard(page, shards, "keepfall_draining", "gauge", "1 while the server lets its running matches end",
             [](const ServerStatus& s) { return s.draining ? 1 : 0; });
    refusals(page, shards, details);
    relayTimes(page, shards);
    // Outside a fleet these families are missing altogether, so that a lone server does not look
    // like one whose directory is down.
    if (fleet) {
        page.family("keepfall_fleet_reachable", "gauge", "1 while the fleet's directory answers");
        page.sample("keepfall_fleet_reachable", fleet->reachable ? 1 : 0);
        page.family("keepfall_fleet_servers", "gauge", "Other servers of the fleet, as the directory last listed them");
        page.sample("keepfall_fleet_servers", double(fleet->otherServers));
        page.family("keepfall_fleet_waiting_servers", "gauge",
                    "Other servers of the fleet with a room waiting for its second player");
        page.sample("keepfall_fleet_waiting_servers", double(fleet->waitingServers));
        page.family("keepfall_fleet_records_refused_total", "counter", "Directory records refused as malformed");
        page.sample("keepfall_fleet_records_refused_total", double(fleet->recordsRefused));
    }
    return page.take();
}

}  // namespace kf::server
