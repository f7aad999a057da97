#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace kf {

// A small fixed set of threads that share one loop of a frame's work.
//
//   pool.run(agents.size(), [&](std::size_t begin, std::size_t end, int worker) {
//       for (std::size_t i = begin; i < end; ++i) steer(agents[i], scratch[worker]);
//   });
//
// The caller's thread works too, so a pool of one runs the loop inline. Each
// thread has its own share of the items, the same one run after run (so an
// item's memory stays in one core's cache through a frame's loops), taken in
// fixed blocks; a thread done with its share takes blocks of the others'. `worker`
// (0 to threads() - 1) names only the thread's scratch: a task that writes
// nothing but its own items and reads nothing another item writes gives the
// same result on any number of threads. run() returns once every block is
// done; helpers asleep when it began may miss it.
class WorkerPool {
public:
    // The pool a game starts with: two threads, or one on a single-core machine.
    static int defaultThreads();
    // A thread count asked for, kept within 1 and the machine's cores.
    static int clampToMachine(int threads);

    explicit WorkerPool(int threads = defaultThreads());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return int(helpers_.size()) + 1; }

    template <typename Task>
    void run(std::size_t count, Task&& task) {
        if (count == 0) return;
        if (helpers_.empty() || count <= kBlock) {
            task(std::size_t(0), count, 0);
            return;
        }
        using Plain = std::remove_reference_t<Task>;
        runShared(count, [](void* t, std::size_t b, std::size_t e, int w) { (*static_cast<Plain*>(t))(b, e, w); },
                  const_cast<void*>(static_cast<const void*>(&task)));
    }

private:
    using Call = void (*)(void*, std::size_t, std::size_t, int);
    // Each thread's share: the next block's first item and the share's end.
    struct alignas(64) Share {
        std::atomic<std::size_t> next{0};
        std::size_t end = 0;
    };
    // Items per block: small enough to balance a few thousand agents over the
    // threads, large enough that taking a block costs nothing beside its work.
    static constexpr std::size_t kBlock = 64;

    void runShared(std::size_t count, Call call, void* task);
    void helperLoop(int worker);
    bool join(std::uint64_t run);
    void workBlocks(int worker);
    void workShare(Share& share, int worker);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<std::uint64_t> run_{0};  // bumped for each run
    // The current run, set before run_ is bumped. A helper that wakes late
    // for a run finds it closed and waits for the next: the caller never waits
    // for a helper that has not joined.
    Call call_ = nullptr;
    void* task_ = nullptr;
    std::vector<Share> shares_;
    std::atomic<std::size_t> done_{0};   // items finished
    std::atomic<bool> closed_{true};     // no helper may join the current run any more
    std::atomic<int> joined_{0};         // helpers inside the current run
};

}  // namespace kf
