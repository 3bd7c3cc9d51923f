/*
 * Passes sound files from the calling thread to one worker and back. A request waits in queue_,
 * the worker loads it with the mutex released, and its result, samples or error, waits in
 * finished_ until it is taken. The mutex guards both lists and pending_, while hasFinished_ lets
 * TakeFinished return early without locking.
 */
#include "engine/audio/clip_loader.hpp"

#include "engine/core/content.hpp"

namespace engine {

void ClipLoader::Request(int id, std::string relativePath, Part part) {
    // The content folders are looked up here: they belong to the main thread.
    const std::optional<std::filesystem::path> file = Content::Find(relativePath);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, std::move(relativePath), file.value_or(std::filesystem::path()), part});
        // Counts a job until its result is stored, so WaitUntilIdle also covers the one the worker
        // has already taken off the queue.
        ++pending_;
    }
    if (!worker_.joinable()) {
        worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
    }
    wake_.notify_one();
}

void ClipLoader::TakeFinished(std::vector<Result>& out) {
    out.clear();
    if (!hasFinished_.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(mutex_);
    // `out` was cleared above, so the swap leaves finished_ empty.
    out.swap(finished_);
    hasFinished_.store(false, std::memory_order_release);
}

void ClipLoader::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
}

void ClipLoader::Work(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // A program that quits does not wait for the files still queued.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }) || stop.stop_requested()) {
                return;
            }
            job = std::move(queue_.front());
            queue_.erase(queue_.begin());
        }
        Result result = Load(job);
        {
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(result));
            hasFinished_.store(true, std::memory_order_release);
            // Lowered under the same lock that stores the result: whoever sees zero here finds
            // every result already in finished_.
            --pending_;
        }
        idle_.notify_all();
    }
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
