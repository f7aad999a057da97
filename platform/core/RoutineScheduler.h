#pragma once
#include <functional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/PointerSet.h"
#include "platform/core/Routine.h"

namespace kf {

// Owns every running routine and repeating call, each tied to an owner object.
// A routine whose owner is gone is ended (its coroutine frame destroyed)
// before it could resume.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void start(ObjectRef owner, Routine routine);
    void repeat(ObjectRef owner, std::function<void()> fn, float delay, float period);

    // Frame phases: routines waiting on time, frames or conditions; then those
    // waiting for the end of the frame.
    void resumeFrameWaits();
    void resumeEndOfFrameWaits();

    // Ends everything owned by the object, or by any of the objects (a batch
    // being destroyed).
    void stopOwnedBy(const Object* owner);
    void stopOwnedByAny(const PointerSet& owners);
    // Ends everything whose owner is absent.
    void collectOrphans();
    std::size_t runningCount() const { return routines_.size() + timers_.size(); }

    const Clock& clock() const { return clock_; }

private:
    template <typename Owned>
    void stopOwned(Owned owned);

    struct Entry {
        ObjectRef owner;
        const Object* ownerPtr;
        Routine::Handle handle;
        bool killed = false;  // stopped while routines were being resumed
    };
    struct Timer {
        ObjectRef owner;
        const Object* ownerPtr;
        std::function<void()> fn;
        std::int64_t nextTick;
        std::int64_t periodTicks;
        bool dead = false;
    };
    template <typename Pred>
    void resumeWhere(Pred ready);
    void compact();

    const Clock& clock_;
    std::vector<Entry> routines_;
    std::vector<Timer> timers_;
    bool resuming_ = false;
};

}  // namespace kf
