#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace kf {

namespace {

// Checks a helper makes for a new run before it sleeps: the loops of one frame
// come a few dozen microseconds apart, and waking a sleeping thread costs as much.
constexpr int kSpins = 4000;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

int WorkerPool::defaultThreads() { return clampToMachine(2); }

int WorkerPool::clampToMachine(int threads) {
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return std::clamp(threads, 1, cores);
}

WorkerPool::WorkerPool(int threads) {
    for (int w = 1; w < std::max(threads, 1); ++w) helpers_.emplace_back([this, w] { helperLoop(w); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void WorkerPool::runShared(std::size_t count, Call call, void* task) {
    call_ = call;
    task_ = task;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    working_.store(int(helpers_.size()), std::memory_order_relaxed);
    job_.fetch_add(1, std::memory_order_release);
    { std::lock_guard lock(mutex_); }  // a helper about to sleep is asleep now, and hears this
    wake_.notify_all();
    workBlocks(0);
    // Every helper checks in before the run's state may change for the next one.
    while (working_.load(std::memory_order_acquire) > 0) relax();
}

void WorkerPool::helperLoop(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        int spins = 0;
        while (job_.load(std::memory_order_acquire) == seen && spins < kSpins) {
            relax();
            ++spins;
        }
        if (job_.load(std::memory_order_acquire) == seen) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || job_.load(std::memory_order_acquire) != seen; });
        }
        if (job_.load(std::memory_order_acquire) == seen) return;  // stopping, no run left
        ++seen;
        workBlocks(worker);
        working_.fetch_sub(1, std::memory_order_release);
    }
}

void WorkerPool::workBlocks(int worker) {
    for (;;) {
        const std::size_t begin = next_.fetch_add(kBlock, std::memory_order_relaxed);
        if (begin >= count_) return;
        call_(task_, begin, std::min(begin + kBlock, count_), worker);
    }
}

}  // namespace kf
