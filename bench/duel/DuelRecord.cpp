// keepfall-duelrecord: plays whole duels between built-in players in one
// process and records what each side sends per second of battle (calls by
// name, stream messages and their entries, creations and removals) and the
// units on the field, for keepfall-netload to play back against the server.
// With --units N it records scripted duels that keep N units on the field
// instead (bench/net/wire/DuelRun.h), as a big battle would.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <variant>

#include <CLI/CLI.hpp>

#include "bench/net/load/DuelTraffic.h"
#include "bench/net/wire/CountingTransport.h"
#include "bench/net/wire/DuelRun.h"
#include "content/GameEngine.h"
#include "content/duel/DuelLobbyScene.h"
#include "duel/DuelQueries.h"
#include "duel/LocalDuel.h"
#include "platform/localserver/LoopbackHub.h"
#include "protocol/ClientMessageCodec.h"

namespace {

using kf::bench::DuelTraffic;
using kf::bench::RoleTraffic;

constexpr double kStep = 1.0 / 60.0;
// At kStep this is one count for each simulated second of battle.
constexpr int kSampleEvery = 60;           // frames between counts of the units on the field

// What one side sent while the battle ran, summed over the duels.
struct Tally {
    // Both maps are keyed by operation name and gain a name together in count(), which is why
    // perSecond() can look callBytes up with at().
    std::map<std::string, std::uint64_t> calls, callBytes;
    std::uint64_t streams = 0, streamBytes = 0, creates = 0, removes = 0;
    // One element per stream message, kept apart rather than summed, so the spread of sizes
    // survives and not just the mean.
    std::vector<int> streamEntries;

    // Decodes one sent message and files it by kind. Byte totals take the whole encoded message,
    // not just its arguments. Messages that do not decode, and kinds not named here, leave the
    // tally unchanged.
    void count(kf::proto::Channel channel, std::span<const std::uint8_t> bytes) {
        const auto decoded = kf::proto::decodeClientMessage(bytes, channel);
        if (!decoded) return;
        if (const auto* call = std::get_if<kf::proto::CallRequest>(&*decoded.message)) {
            const std::string name(call->operation);
            ++calls[name];
            callBytes[name] += bytes.size();
        } else if (const auto* stream = std::get_if<kf::proto::StreamUpdate>(&*decoded.message)) {
            ++streams;
            streamBytes += bytes.size();
            streamEntries.push_back(int(stream->entries.size()));
        } else if (std::holds_alternative<kf::proto::Instantiate>(*decoded.message)) {
            ++creates;
        } else if (std::holds_alternative<kf::proto::Remove>(*decoded.message)) {
            ++removes;
        }
    }

    // Turns the sums into rates and mean sizes; `seconds` must be above zero. For example, 240
    // calls of one name totalling 9,600 bytes over 120 s give 2 calls a second of 40 bytes each. A
    // name is in the map only once it has been counted, so n is never zero.
    RoleTraffic perSecond(double seconds) const {
        RoleTraffic r;
        for (const auto& [name, n] : calls) {
            r.callsPerSecond[name] = double(n) / seconds;
            r.callBytes[name] = double(callBytes.at(name)) / double(n);
        }
        r.streamMessagesPerSecond = double(streams) / seconds;
        // With no stream message the mean is given as 0, since 0 / 0 would be NaN.
        r.streamMessageBytes = streams ? double(streamBytes) / double(streams) : 0.0;
        r.streamEntries = streamEntries;
        r.createsPerSecond = double(creates) / seconds;
        r.removesPerSecond = double(removes) / seconds;
        return r;
    }
};


// A state without the key counts as ended, so the loop in main does not wait on that side.
bool battleEnded(kf::Engine& engine) { return keepfall::duel::duelState(engine).value("battleEnded", true); }

// Scripted duels of `units` units over the in-process loopback, seeds 1 to
// `duels`, each measured for `seconds` of battle once all its units stand.
// Returns the seconds recorded, 0 when a duel did not start.
double recordScripted(int units, int duels, double seconds, Tally (&tallies)[2]) {
    double recorded = 0.0;
    for (int seed = 1; seed <= duels; ++seed) {
        kf::net::LoopbackHub hub;
        kf::bench::DuelRun run(units, std::uint32_t(seed), [&] { return hub.makeTransport(); });
        run.watchSent([&](bool master, kf::proto::Channel channel, std::span<const std::uint8_t> bytes) {
            tallies[master ? 0 : 1].count(channel, bytes);
        });
        // The hub is advanced by hand: the callback does it while the sides connect, and the loops
        // below do it once after each frame by the same kFrame.
        if (!run.connect({"127.0.0.1", 1, "keepfall-duelrecord", "local"}, [&] { hub.advance(kf::bench::kFrame); })) {
            std::fprintf(stderr, "scripted duel %d did not start\n", seed);
            return 0.0;
        }
        // Unmeasured frames run until both hold: every unit has spawned and the warm-up time has
        // passed. Slow spawning therefore lengthens the warm-up.
        for (double t = 0; !run.allSpawned() || t < kf::bench::kWarmUpSeconds; t += kf::bench::kFrame) {
            run.frame(false);
            hub.advance(kf::bench::kFrame);
        }
        for (double t = 0; t < seconds; t += kf::bench::kFrame) {
            run.frame(true);
            hub.advance(kf::bench::kFrame);
        }
        recorded += run.measuredSeconds();
        std::fprintf(stderr, "scripted duel %d: %d units, %.0f s of battle\n", seed, units, run.measuredSeconds());
    }
    return recorded;
}

}  // namespace

int main(int argc, char** argv) {
    int duels = 8;
    std::string out;
    CLI::App app{"Record the traffic of built-in duels for keepfall-netload"};
    app.add_option("--duels", duels, "duels, seeds 1 to N")->capture_default_str()->check(CLI::Range(1, 100));
    app.add_option("--out", out, "the file to write (default: standard output)");
    int units = 0;
    double scriptedSeconds = 120.0;
    app.add_option("--units", units, "record scripted duels that keep this many units on the field instead")
        ->check(CLI::Range(1, 1000));
    app.add_option("--seconds", scriptedSeconds, "battle seconds of each scripted duel")->capture_default_str()
        ->check(CLI::PositiveNumber);
    // Returns from main here on a bad option or a request for help.
    CLI11_PARSE(app, argc, argv);

    // Index 0 is the master, 1 the client, in both modes.
    Tally tallies[2];
    double seconds = 0.0, unitSamples = 0.0, unitSum = 0.0;
    if (units > 0) {
        seconds = recordScripted(units, duels, scriptedSeconds, tallies);
        if (seconds <= 0.0) return 1;
        // The scripted count is held steady, so it stands as a single sample and the mean below
        // comes out as `units` itself.
        unitSum = units;
        unitSamples = 1;
    }
    // Runs only without --units: its range check refuses an explicit 0, so 0 means the option was
    // not given.
    for (int seed = 1; units == 0 && seed <= duels; ++seed) {
        // The transports' callbacks hold references to these two, so they are declared before the
        // duel and outlive it. Being made anew for each seed, `made` starts again at the master's
        // tally.
        bool recording = false;
        int made = 0;
        keepfall::duel::LocalDuelOptions options{std::uint64_t(seed), kStep, 1200.0, keepfall::duel::kDuelLobbyScene};
        // The master's transport is made first, then the client's.
        options.wrapTransport = [&](std::unique_ptr<kf::net::Transport> inner) -> std::unique_ptr<kf::net::Transport> {
            auto counting = std::make_unique<kf::bench::CountingTransport>(std::move(inner));
            // The order of creation picks the tally, so a duel must ask for no more than two
            // transports.
            Tally& tally = tallies[made++];
            counting->watchSent([&recording, &tally](kf::proto::Channel channel, std::span<const std::uint8_t> bytes) {
                if (recording) tally.count(channel, bytes);
            });
            return counting;
        };
        keepfall::duel::LocalDuel duel(keepfall::makeDuelPlayerEngine, options);
        if (!duel.meet()) {
            std::fprintf(stderr, "duel %d did not start\n", seed);
            return 1;
        }
        // Set only after the meeting, so the traffic of getting there stays out of rates that are
        // divided by battle time alone.
        recording = true;
        int frames = 0;
        kf::Engine& master = *duel.master().engine;
        // Waits for both sides, as each engine holds its own view of whether the battle is over.
        while (!battleEnded(master) || !battleEnded(*duel.client().engine)) {
            duel.frame();
            // A battle of 150 frames is sampled twice, after frames 60 and 120.
            if (++frames % kSampleEvery == 0) {
                const nlohmann::json units = keepfall::duel::duelState(master)["units"];
                unitSum += units.value("master", 0) + units.value("client", 0);
                ++unitSamples;
            }
        }
        recording = false;
        // Simulated time, counted in frames, so the speed of the machine does not alter the rates.
        seconds += double(frames) * kStep;
        std::fprintf(stderr, "duel %d: %.0f s of battle\n", seed, double(frames) * kStep);
    }
    DuelTraffic traffic;
    traffic.duels = duels;
    traffic.battleSeconds = seconds;
    traffic.unitsOnField = unitSamples > 0 ? unitSum / unitSamples : 0.0;
    // Rates are taken over the pooled seconds of all duels, so a longer duel weighs more than a
    // short one.
    traffic.master = tallies[0].perSecond(seconds);
    traffic.client = tallies[1].perSecond(seconds);
    // Progress lines go to standard error, which leaves standard output holding the traffic alone.
    if (out.empty()) {
        std::cout << traffic.toJson() << std::endl;
    } else {
        std::ofstream(out) << traffic.toJson() << std::endl;
    }
    return 0;
}
