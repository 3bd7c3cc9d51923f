/*
 * Keeps suspended routines in a slot array and carries them from one wait to the next. Start fills
 * a slot and runs the routine at once, while Resume runs the ones whose wait is over. Both go
 * through Run, which either records the new wait or hands the slot to Finish. Finish frees the
 * slot and then runs whatever was waiting for that routine. BeginFrame has to come before Resume,
 * because waits are measured against the frame number and time it sets.
 */
#include "engine/core/routine_scheduler.hpp"

namespace engine {

bool RoutineHandle::IsRunning() const {
    return scheduler != nullptr && scheduler->IsRunning(*this);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine) {
        return {};
    }
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = routine.Release();
    s.owner = owner;
    s.active = true;
    s.stopRequested = false;
    ++running_;
    // Built before Run, because the routine may end in there and Release then raises the slot's
    // generation. The caller would otherwise get a handle that matches a free or reused slot.
    const RoutineHandle handle{this, index, s.generation};
    Run(index);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h.valid() || h.slot >= slots_.size()) {
        return false;
    }
    const Slot& s = slots_[h.slot];
    return s.active && s.generation == h.generation;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) {
        return;
    }
    Slot& s = slots_[h.slot];
    if (s.executing) {
        s.stopRequested = true; // ends when it next suspends
    } else {
        Release(h.slot);
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].active && slots_[i].owner == owner) {
            Stop({this, i, slots_[i].generation});
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].active) {
            Stop({this, i, slots_[i].generation});
        }
    }
}

bool RoutineScheduler::Ready(const Slot& s) const {
    if (!s.active || s.executing) {
        return false;
    }
    const WaitState& w = s.handle.promise().wait;
    switch (w.kind) {
    case WaitKind::None:
        return false;
    case WaitKind::Frame:
        // Strictly greater: a wait begun in frame 7 is over in frame 8 at the earliest, even if
        // Resume reaches the slot later in frame 7.
        return frame_ > s.waitFrame;
    case WaitKind::Seconds:
        return frame_ > s.waitFrame && now_ >= s.resumeAt;
    case WaitKind::Routine:
        return !IsRunning(w.other);
    }
    return false;
}

void RoutineScheduler::Resume() {
    // Slots added while resuming belong to routines started this frame: they already ran up to a wait.
    const std::size_t count = slots_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Ready(slots_[i])) {
            Run(i);
        }
    }
}

void RoutineScheduler::Run(std::uint32_t index) {
    Routine::Handle handle = slots_[index].handle;
    // Clears the wait that has just ended. A suspension that sets no new one leaves None, which
    // Ready does not resume.
    handle.promise().wait = {};
    slots_[index].executing = true;
    handle.resume();
    // Re-fetch: the routine may have started others and grown the slot array.
    Slot& s = slots_[index];
    s.executing = false;
    if (handle.done() || s.stopRequested) {
        Finish(index);
        return;
    }
    const WaitState& w = handle.promise().wait;
    s.waitFrame = frame_;
    if (w.kind == WaitKind::Seconds) {
        s.resumeAt = now_ + static_cast<double>(w.seconds);
    }
}

void RoutineScheduler::Finish(std::uint32_t index) {
    const RoutineHandle ended{this, index, slots_[index].generation};
    // Freed before the waiters run, so that to them the ended routine already reads as not running
    // and its slot can be used again.
    Release(index);
    ResumeWaitersOf(ended);
}

void RoutineScheduler::ResumeWaitersOf(RoutineHandle ended) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.active && !s.executing && s.handle.promise().wait.kind == WaitKind::Routine) {
            const RoutineHandle other = s.handle.promise().wait.other;
            if (other.slot == ended.slot && other.generation == ended.generation) {
                Run(i);
            }
        }
    }
}

void RoutineScheduler::Release(std::uint32_t index) {
    Slot& s = slots_[index];
    Routine::Handle handle = s.handle;
    s.handle = {};
    s.active = false;
    s.owner = nullptr;
    s.stopRequested = false;
    // Handles given out earlier stop matching here. After 4294967295 the counter wraps to 0 and is
    // moved on to 1, the value a new slot starts with.
    if (++s.generation == 0) {
        s.generation = 1;
    }
    freeSlots_.push_back(index);
    --running_;
    // Destroyed last: a routine's locals may run code that starts or stops routines.
    handle.destroy();
}

} // namespace engine
