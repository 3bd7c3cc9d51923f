#pragma once
// Runs the timed routines of one world. Routines live in slots handed out by id and generation, so that a
// handle to an ended routine is harmless; the slot array only grows, so a steady game allocates nothing.

#include "engine/core/routine.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait and keeps it if it has not ended by then.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    bool IsRunning(RoutineHandle h) const;
    void Stop(RoutineHandle h);
    // Ends every routine started on `owner`.
    void StopAll(const Behaviour* owner);
    void StopEverything();

    // Called at the start of every frame with the frame number and the game time.
    void BeginFrame(std::uint64_t frame, double now) {
        frame_ = frame;
        now_ = now;
    }
    // Resumes the routines whose waits are over. A wait that began in this frame ends in a later frame at
    // the earliest; a routine waiting for another one resumes as soon as that one has ended.
    void Resume();

    int RunningCount() const { return running_; }

private:
    struct Slot {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        double resumeAt = 0.0;
        std::uint64_t waitFrame = 0; // the frame in which the current wait began
        bool active = false;
        bool executing = false;
        bool stopRequested = false;
    };

    void Run(std::uint32_t index);
    void Finish(std::uint32_t index);
    void Release(std::uint32_t index);
    void ResumeWaitersOf(RoutineHandle ended);
    bool Ready(const Slot& s) const;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t frame_ = 0;
    double now_ = 0.0;
    int running_ = 0;
};

} // namespace engine
