/*
 * Passes jobs from the main thread to one worker through queue_ and results back through
 * finished_, both guarded by mutex_. Request resolves the path, queues the job and wakes Work,
 * which loads it and calls Finish; TakeFinished then empties finished_. Without threads,
 * TakeFinished and WaitUntilIdle run the queue themselves through LoadQueued.
 */
#include "engine/audio/clip_loader.hpp"

#include "engine/core/background_work.hpp"
#include "engine/core/content.hpp"

namespace engine {

ClipLoader::~ClipLoader() {
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void ClipLoader::Request(int id, std::string relativePath, Part part) {
    // The content folders are looked up here: they belong to the main thread.
    const std::optional<std::filesystem::path> file = Content::Find(relativePath);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, std::move(relativePath), file.value_or(std::filesystem::path()), part});
        ++pending_;
    }
    if (!kPlatformHasThreads) {
        return;
    }
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void ClipLoader::TakeFinished(std::vector<Result>& out) {
    out.clear();
    if (!kPlatformHasThreads) {
        LoadQueued();
    }
    if (!hasFinished_.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(mutex_);
    // `out` is empty here, so the swap empties finished_ and hands it the capacity of `out` for
    // reuse.
    out.swap(finished_);
    hasFinished_.store(false, std::memory_order_release);
}

void ClipLoader::WaitUntilIdle() {
    if (!kPlatformHasThreads) {
        LoadQueued();
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
}

void ClipLoader::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.erase(queue_.begin());
        }
        // Runs without the lock, so Request and TakeFinished never wait for a file to be read.
        Finish(Load(job));
        idle_.notify_all();
    }
}

void ClipLoader::LoadQueued() {
    std::vector<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(queue_);
    }
    for (const Job& job : jobs) {
        Finish(Load(job));
    }
}

void ClipLoader::Finish(Result result) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(result));
    hasFinished_.store(true, std::memory_order_release);
    // Counted down under the same lock that stores the result, so a waiter that sees 0 finds every
    // result in finished_.
    --pending_;
}

ClipLoader::Result ClipLoader::Load(const Job& job) {
    Result result;
    result.id = job.id;
    if (job.file.empty()) {
        result.error = job.path + ": sound file not found in the content folders";
        return result;
    }
    result.file = job.file;
    if (job.part == Part::Header) {
        result.layout = WavFile::ReadLayout(job.file, result.error);
    } else {
        result.pcm = WavFile::Read(job.file, result.error);
    }
    return result;
}

} // namespace engine
