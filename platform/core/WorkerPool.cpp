#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace kf {

namespace {

// Checks a helper makes for a new run before it sleeps (about half a
// millisecond, most of it giving the core away): the loops of one frame come
// that far apart, and a helper woken from sleep comes too late for most of a loop.
constexpr int kSpins = 1024;
// A wait first spins briefly, then gives its core away at each check: when
// another program holds the other core, both threads share one, and a spin
// would take the time of the thread it waits for.
constexpr int kPauses = 64;

void relax(int spins) {
#if defined(__x86_64__) || defined(__i386__)
    if (spins < kPauses) {
        __builtin_ia32_pause();
        return;
    }
#endif
    std::this_thread::yield();
}

}  // namespace

int WorkerPool::defaultThreads() { return clampToMachine(2); }

int WorkerPool::clampToMachine(int threads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without shared memory has one thread: the pool runs its loops inline.
    const int cores = 1;
#else
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
#endif
    return std::clamp(threads, 1, cores);
}

WorkerPool::WorkerPool(int threads) : shares_(std::size_t(std::max(threads, 1))) {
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
    const std::size_t n = shares_.size();
    for (std::size_t w = 0; w < n; ++w) {
        shares_[w].next.store(count * w / n, std::memory_order_relaxed);
        shares_[w].end = count * (w + 1) / n;
    }
    done_.store(0, std::memory_order_relaxed);
    closed_.store(false);
    run_.fetch_add(1, std::memory_order_release);
    { std::lock_guard lock(mutex_); }  // a helper about to sleep is asleep now, and hears this
    wake_.notify_all();
    workBlocks(0);
    for (int spins = 0; done_.load(std::memory_order_acquire) < count; ++spins) relax(spins);
    // Closed first, then no one inside: a helper joins only while the run is open.
    closed_.store(true);
    for (int spins = 0; joined_.load() > 0; ++spins) relax(spins);
}

bool WorkerPool::join(std::uint64_t run) {
    joined_.fetch_add(1);
    if (!closed_.load() && run_.load() == run) return true;
    joined_.fetch_sub(1);
    return false;
}

void WorkerPool::helperLoop(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        for (int spins = 0; run_.load(std::memory_order_acquire) == seen && spins < kSpins; ++spins) relax(spins);
        if (run_.load(std::memory_order_acquire) == seen) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || run_.load(std::memory_order_acquire) != seen; });
            if (stopping_) return;
        }
        seen = run_.load(std::memory_order_acquire);
        if (!join(seen)) continue;
        workBlocks(worker);
        joined_.fetch_sub(1, std::memory_order_release);
    }
}

void WorkerPool::workBlocks(int worker) {
    const std::size_t n = shares_.size();
    for (std::size_t k = 0; k < n; ++k) workShare(shares_[(std::size_t(worker) + k) % n], worker);
}

void WorkerPool::workShare(Share& share, int worker) {
    for (;;) {
        const std::size_t begin = share.next.fetch_add(kBlock, std::memory_order_relaxed);
        if (begin >= share.end) return;
        const std::size_t end = std::min(begin + kBlock, share.end);
        call_(task_, begin, end, worker);
        done_.fetch_add(end - begin, std::memory_order_release);
    }
}

}  // namespace kf
