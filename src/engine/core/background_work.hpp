#pragma once
// Work that need not hold up a frame: reading a scene's files, opening the sound device. Where the
// platform has threads (the desktop) it runs on a worker thread at once. A browser page has one thread:
// there the work waits and runs on the main thread when its result is first asked for, which the engine
// does at the end of a frame or the start of the next, so it comes in steps between frames.
//
// The build says which platform it is for (SEASONS_HAS_THREADS); nothing else in the engine asks.

#include <chrono>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

inline constexpr bool kPlatformHasThreads = SEASONS_HAS_THREADS != 0;

template <class Work> std::future<std::invoke_result_t<std::decay_t<Work>>> StartBackgroundWork(Work&& work) {
    return std::async(kPlatformHasThreads ? std::launch::async : std::launch::deferred,
                      std::forward<Work>(work));
}

// Whether the work's result can be taken now without waiting on a thread: finished, or waiting to run on
// this thread (taking it runs it).
template <class T> bool BackgroundWorkDone(const std::future<T>& work) {
    return work.valid() && work.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

} // namespace engine
