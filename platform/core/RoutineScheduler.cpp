/*
 * Runs coroutines and repeating calls against the game clock. A co_await writes a Wait into the
 * coroutine's promise, and the two frame phases look through those waits and resume what is due.
 * Stopping a routine during such a pass only marks it, because it may be the one executing;
 * otherwise its frame is destroyed at once. Emptied entries are erased by compact() after the
 * pass.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace kf {

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    const Clock& c = scheduler->clock();
    wait = {Wait::Kind::Seconds, c.scaledTicks + Clock::toTicks(w.seconds), c.frameCount, {}};
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitNextFrame) {
    wait = {Wait::Kind::Frame, 0, scheduler->clock().frameCount, {}};
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitEndOfFrame) {
    wait = {Wait::Kind::EndOfFrame, 0, scheduler->clock().frameCount, {}};
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = {Wait::Kind::Until, 0, scheduler->clock().frameCount, std::move(w.condition)};
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    // Handles do not own their coroutine frames, so the ones still suspended have to be destroyed
    // by hand.
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
}

void RoutineScheduler::start(ObjectRef owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // Must be set before the first resume, since every co_await in the body reads the clock
    // through it. The initial suspend guarantees that nothing in the body has run yet.
    h.promise().scheduler = this;
    // The body runs here, inside the caller, up to its first co_await. A routine that finishes
    // without waiting is never listed.
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({owner, owner.get(), h});
}

void RoutineScheduler::repeat(ObjectRef owner, std::function<void()> fn, float delay, float period) {
    // A period of zero or less would fire without end in one frame; it is taken as one frame.
    timers_.push_back({owner, owner.get(), std::move(fn), clock_.scaledTicks + Clock::toTicks(delay),
                       std::max<std::int64_t>(Clock::toTicks(period), 1)});
}

template <typename Pred>
void RoutineScheduler::resumeWhere(Pred ready) {
    resuming_ = true;
    // Routines started during the pass land beyond n and are left for a later pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        if (!routines_[i].owner || routines_[i].killed) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        // The wait lives in the coroutine frame, not in routines_, so growth of the vector does
        // not move it.
        Wait& w = routines_[i].handle.promise().wait;
        // Waits never end in the frame that began them, except the wait for the
        // end of that very frame.
        const bool due = w.kind == Wait::Kind::EndOfFrame ? clock_.frameCount >= w.afterFrame
                                                          : clock_.frameCount > w.afterFrame;
        // A frame wait begun in frame 10 is due from frame 11, while an end-of-frame wait begun in
        // frame 10 is due in 10. Each entry is visited once per pass, so a routine that awaits the
        // end of frame again here resumes in the next frame.
        if (due && ready(w)) {
            // Index again after the call: the routine may start others and grow the vector.
            Routine::Handle h = routines_[i].handle;
            h.resume();
            // The routine may have stopped its own owner while running. It is suspended again by
            // now, which is the earliest moment its frame may be destroyed.
            if (h.done() || routines_[i].killed) {
                h.destroy();
                routines_[i].handle = {};
            }
        }
    }
    resuming_ = false;
}

void RoutineScheduler::resumeFrameWaits() {
    resumeWhere([this](Wait& w) {
        switch (w.kind) {
            case Wait::Kind::Seconds: return clock_.scaledTicks >= w.wakeTick;
            case Wait::Kind::Frame: return true;
            case Wait::Kind::Until: return w.condition && w.condition();
            default: return false;
        }
    });
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (timers_[i].dead || !timers_[i].owner) {
            timers_[i].dead = true;
            continue;
        }
        // Missed periods are caught up one by one: with nextTick 100, a period of 30 and the clock
        // at 170, the call fires for 100, 130 and 160, and nextTick ends at 190.
        while (!timers_[i].dead && clock_.scaledTicks >= timers_[i].nextTick) {
            timers_[i].nextTick += timers_[i].periodTicks;
            auto fn = timers_[i].fn;  // the call may add timers
            fn();
        }
    }
    compact();
}

void RoutineScheduler::resumeEndOfFrameWaits() {
    resumeWhere([](Wait& w) { return w.kind == Wait::Kind::EndOfFrame; });
    compact();
}

void RoutineScheduler::stopOwnedBy(const Object* owner) {
    stopOwned([owner](const Object* o) { return o == owner; });
}

void RoutineScheduler::stopOwnedByAny(const PointerSet& owners) {
    stopOwned([&owners](const Object* o) { return owners.contains(o); });
}

template <typename Owned>
void RoutineScheduler::stopOwned(Owned owned) {
    for (auto& e : routines_) {
        if (!e.handle || !owned(e.ownerPtr)) continue;
        if (resuming_) {
            e.killed = true;  // it may be the routine running now: end it once it suspends
        } else {
            e.handle.destroy();
            e.handle = {};
        }
    }
    // Timers have no frame to destroy, so marking them is enough in either case.
    for (auto& t : timers_)
        if (owned(t.ownerPtr)) t.dead = true;
    if (!resuming_) compact();
}

void RoutineScheduler::collectOrphans() {
    for (auto& e : routines_)
        if (e.handle && !e.owner) {
            e.handle.destroy();
            e.handle = {};
        }
    for (auto& t : timers_)
        if (!t.owner) t.dead = true;
    compact();
}

void RoutineScheduler::compact() {
    // Erasing shifts later entries, so this must not run while resumeWhere is walking routines_ by
    // index.
    std::erase_if(routines_, [](const Entry& e) { return !e.handle; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

}  // namespace kf
