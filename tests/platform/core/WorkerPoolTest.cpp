#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kf {
namespace {

// Every item once, in ranges within bounds, with worker numbers the pool has;
// the same pool through many runs in a row, as a frame's loops use it.
TEST(WorkerPool, EachRunCoversEveryItemOnceOnAnyNumberOfThreads) {
    struct Case {
        int threads;
        std::size_t items;
    };
    const Case cases[] = {{1, 0}, {1, 1000}, {2, 1}, {2, 64}, {2, 65}, {2, 5000}, {4, 130}, {4, 4099}, {7, 2000}};
    for (const Case& c : cases) {
        WorkerPool pool(c.threads);
        ASSERT_EQ(pool.threads(), c.threads);
        for (int run = 0; run < 50; ++run) {
            std::vector<std::atomic<int>> seen(c.items);
            std::atomic<bool> badWorker{false};
            pool.run(c.items, [&](std::size_t begin, std::size_t end, int worker) {
                if (worker < 0 || worker >= c.threads || begin >= end || end > c.items) badWorker = true;
                for (std::size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
            });
            EXPECT_FALSE(badWorker) << c.threads << " threads, " << c.items << " items";
            for (std::size_t i = 0; i < c.items; ++i)
                ASSERT_EQ(seen[i].load(), 1) << "item " << i << " of " << c.items << " on " << c.threads << " threads";
        }
    }
}

// A count asked for on the command line: none or negative runs on one thread, too many on every core.
TEST(WorkerPool, AskedThreadsStayWithinTheMachine) {
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    EXPECT_EQ(WorkerPool::clampToMachine(0), 1);
    EXPECT_EQ(WorkerPool::clampToMachine(-3), 1);
    EXPECT_EQ(WorkerPool::clampToMachine(1 << 20), cores);
    EXPECT_EQ(WorkerPool::defaultThreads(), std::min(2, cores));
}

}  // namespace
}  // namespace kf
