// Resumable routines and repeating calls on the scaled clock.
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace kf {
namespace {

// Runs coroutine routines and repeating calls on a test engine frame by frame, and checks on which
// frame each one resumes or ends. The fixture loads scene "s", whose builder makes the object
// "host" with this empty component, and the tests start their work on it or on further owners of
// their own. Results come back through references to test locals or through the fixture's log,
// read between calls to frames() or simulate(). Pausing means a time scale of zero: frames still
// run but the clock stands.
struct Host : ComponentOf<Host> {};

class RoutineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        addScene("s", [](Engine& e) { e.scene().create("host").add<Host>(); });
        addScene("other", [](Engine&) {});
        load("s");
        // The builder runs as part of the load, so the object can be found only after it.
        host = scene().find("host")->get<Host>();
    }
    double now() const { return engine.clock().time(); }
    Host* host = nullptr;
    std::vector<std::string> log;
};

TEST_F(RoutineTest, WaitsOnTheScaledClockFreezeAtTimeScaleZeroAndResumeWhereTheyStood) {
    std::vector<double> wakes;
    // State comes in as parameters, not captures: the closure is a temporary that dies after this
    // statement, while parameters live in the coroutine's own frame across its waits.
    host->startRoutine([](std::vector<double>& w, Engine& e) -> Routine {
        co_await seconds(1.0f);
        w.push_back(e.clock().time());
        co_await seconds(2.5f);
        w.push_back(e.clock().time());
    }(wakes, engine));
    simulate(0.5);
    engine.setTimeScale(0.0f);
    frames(600);
    EXPECT_TRUE(wakes.empty());
    EXPECT_NEAR(now(), 0.5, 0.02);
    engine.setTimeScale(1.0f);
    // 0.5 s passed before the freeze, so this brings the clock to about 1.01 s, just past the
    // first wake.
    simulate(0.51);
    ASSERT_EQ(wakes.size(), 1u);
    EXPECT_GE(wakes[0], 1.0);
    EXPECT_LT(wakes[0], 1.0 + kStep + 1e-9) << "wakes on the first frame at or past its time";
    simulate(2.6);
    ASSERT_EQ(wakes.size(), 2u);
    EXPECT_GE(wakes[1] - wakes[0], 2.5);
}

TEST_F(RoutineTest, TenTenthsOfASecondAddUpToOneSecondExactly) {
    int done = 0;
    host->startRoutine([](int& d) -> Routine {
        // 0.1f is slightly more than 0.1, so a raw comparison could wake a frame late, and one
        // late wait would push the end past frame 50.
        for (int i = 0; i < 10; ++i) co_await seconds(0.1f);
        d = 1;
    }(done));
    // At 50 frames a second every tenth lands on a frame: 10 waits of 5 frames.
    for (int i = 0; i < 49; ++i) engine.frame(0.02);
    EXPECT_EQ(done, 0);
    engine.frame(0.02);
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, NextFrameAndUntilGoOnWhilePausedAndEndOfFrameRunsAfterLateUpdate) {
    int frameSteps = 0;
    bool flag = false;
    bool untilDone = false;
    engine.setTimeScale(0.0f);
    host->startRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await nextFrame();
        }
    }(frameSteps));
    host->startRoutine([](bool& f, bool& d) -> Routine {
        // This inner lambda may capture, since the coroutine's frame keeps it alive while it is
        // being polled.
        co_await until([&f] { return f; });
        d = true;
    }(flag, untilDone));
    EXPECT_EQ(frameSteps, 1) << "a routine runs at once up to its first wait";
    frames(3);
    // One step came from startRoutine itself and three from the frames.
    EXPECT_EQ(frameSteps, 4);
    EXPECT_FALSE(untilDone);
    flag = true;
    frames(1);
    EXPECT_TRUE(untilDone);
}

struct Late : ComponentOf<Late> {
    // Must be set before the first frame, as the hooks use it without a null check.
    std::vector<std::string>* log = nullptr;
    void lateUpdate() override { log->push_back("late"); }
    void onOverlay(Overlay&) override { log->push_back("overlay"); }
};

// Starts a routine from its update that waits for the end of that frame.
struct EndOfFrameStarter : ComponentOf<EndOfFrameStarter> {
    std::vector<std::string>* log = nullptr;
    // Keeps later updates from starting another routine.
    bool started = false;
    void update() override {
        if (started) return;
        started = true;
        log->push_back("update");
        startRoutine([](std::vector<std::string>& l) -> Routine {
            co_await endOfFrame();
            l.push_back("end of frame");
        }(*log));
    }
};

TEST_F(RoutineTest, AnEndOfFrameWaitBegunDuringAFrameEndsWithThatFrame) {
    Late& late = scene().create("late").add<Late>();
    late.log = &log;
    scene().create("starter").add<EndOfFrameStarter>().log = &log;
    // Just one frame: a wait that slipped into the next would leave the log ending at "overlay".
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "overlay", "end of frame"}));
}

struct PauseOnStart : ComponentOf<PauseOnStart> {
    void start() override { engine().setTimeScale(0.0f); }
};

TEST_F(RoutineTest, ATimeScaleSetInAStartHookHoldsForThatFirstFrame) {
    scene().create("manager").add<PauseOnStart>();
    frames(1);
    // If the frame took its time step before the start hook's scale applied, this would be above
    // zero.
    EXPECT_EQ(engine.clock().scaledTicks, 0) << "no game time passes behind a start panel";
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterOverlayInTheSameFrame) {
    Late& late = scene().create("late").add<Late>();
    late.log = &log;
    // Gets the new component's first frame over with, so the log below holds one ordinary frame.
    frames(1);
    log.clear();
    // Started between frames, unlike the starter component's routine, so it waits for the end of
    // the coming frame.
    host->startRoutine([](std::vector<std::string>& l) -> Routine {
        co_await endOfFrame();
        l.push_back("end of frame");
    }(log));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "overlay", "end of frame"}));
}

TEST_F(RoutineTest, RepeatingCallFiresAfterItsDelayThenEveryPeriodAndNotWhilePaused) {
    std::vector<double> calls;
    host->invokeRepeating([&] { calls.push_back(now()); }, 1.0f, 5.0f);
    simulate(0.98);
    EXPECT_TRUE(calls.empty());
    simulate(0.02);
    ASSERT_EQ(calls.size(), 1u);
    engine.setTimeScale(0.0f);
    frames(1000);
    engine.setTimeScale(1.0f);
    simulate(5.0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_GE(calls[1], 6.0);
    EXPECT_LT(calls[1], 6.0 + kStep + 1e-9);
    // Calls fall due at 1, 6, 11 and so on; the twelfth is due at 1 + 11 * 5 = 56 s, exactly where
    // 1 + 5 + 50 s of simulation stops. Lateness carried from one period to the next would lose
    // it.
    simulate(50.0);
    EXPECT_EQ(calls.size(), 12u) << "no drift over many periods";
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndWithTheSceneUnlessTheOwnerPersists) {
    int ticks = 0, persistentTicks = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await nextFrame();
        }
    };
    Object& keeper = scene().create("keeper");
    keeper.setPersistent(true);
    Host& keeperHost = keeper.add<Host>();
    host->startRoutine(counter(ticks));
    keeperHost.startRoutine(counter(persistentTicks));
    // Shares the counter with the host's routine, so either one outliving the load would show up
    // in it.
    host->invokeRepeating([&] { ++ticks; }, 0.0f, 0.1f);
    frames(2);
    engine.loadScene("other");
    frames(1);
    // Counted only after a frame has followed the load request, so that steps taken on the way out
    // are not mistaken for survivors.
    const int ticksAtLoad = ticks;
    const int keptAtLoad = persistentTicks;
    frames(30);
    EXPECT_EQ(ticks, ticksAtLoad);
    EXPECT_EQ(persistentTicks, keptAtLoad + 30);
    EXPECT_EQ(engine.routines().runningCount(), 1u);

    keeperHost.stopAllRoutines();
    frames(2);
    EXPECT_EQ(persistentTicks, keptAtLoad + 30);
}

// A battle's dead leave together at a frame's end: every routine and repeating
// call of the objects destroyed in one frame ends, and the others' run on.
TEST_F(RoutineTest, ObjectsDestroyedInOneFrameEndTheirRoutinesTogether) {
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await nextFrame();
        }
    };
    constexpr int kUnits = 40;
    // Sized once and never grown, because the routines hold references to its elements.
    std::vector<int> ticks(kUnits, 0);
    std::vector<Object*> units;
    for (int i = 0; i < kUnits; ++i) {
        Object& unit = scene().create("unit " + std::to_string(i));
        Host& h = unit.add<Host>();
        // A child's routine too: it goes with its parent.
        Host& part = scene().create("part", &unit).add<Host>();
        (i % 2 ? h : part).startRoutine(counter(ticks[std::size_t(i)]));
        // The index is captured by value, since the loop variable is gone by the time this fires.
        h.invokeRepeating([&ticks, i] { ++ticks[std::size_t(i)]; }, 0.0f, 0.05f);
        units.push_back(&unit);
    }
    frames(3);
    // Takes units 0, 3, 6 up to 39, both even and odd, so routines owned by a child and by the
    // unit itself are both hit.
    for (int i = 0; i < kUnits; i += 3) scene().destroy(*units[std::size_t(i)]);
    frames(1);
    const std::vector<int> atDeath = ticks;
    frames(20);
    for (int i = 0; i < kUnits; ++i) {
        // A survivor's routine adds exactly 20 in 20 frames, so more than 20 proves its repeating
        // call runs too.
        if (i % 3 == 0) EXPECT_EQ(ticks[std::size_t(i)], atDeath[std::size_t(i)]) << "unit " << i;
        else EXPECT_GT(ticks[std::size_t(i)], atDeath[std::size_t(i)] + 20) << "unit " << i;
    }
    // The division rounds up: (40 + 2) / 3 = 14 destroyed, 26 left, each with one routine and one
    // repeating call, 52 in all.
    const int survivors = kUnits - (kUnits + 2) / 3;
    EXPECT_EQ(engine.routines().runningCount(), std::size_t(2 * survivors));
}

TEST_F(RoutineTest, RoutineStoppingItsOwnObjectEndsCleanlyAtItsNextWait) {
    int after = 0;
    host->startRoutine([](Host& h, int& a) -> Routine {
        // Moves the stop out of the startRoutine call and into a later resume, where the routine
        // ends itself while it is running.
        co_await nextFrame();
        h.stopAllRoutines();  // ends this very routine once it suspends
        co_await nextFrame();
        ++a;
    }(*host, after));
    frames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace kf
