#pragma once
// Reads sound files on a worker thread: the main thread asks for files by their path in the content
// folders and later takes the decoded samples, or only the header of a file to be streamed (or the
// error), without waiting. Where the platform has no threads (a browser page) the files asked for are
// read on the main thread when the finished ones are next taken.

#include "engine/audio/wav_file.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ClipLoader {
public:
    enum class Part : std::uint8_t {
        Samples, // the whole file, decoded
        Header,  // where the samples are, for a clip streamed from its file
    };

    struct Result {
        int id = 0;                      // what the caller passed to Request
        std::optional<PcmBuffer> pcm;    // asked for the samples
        std::optional<WavLayout> layout; // asked for the header
        std::filesystem::path file;      // where the file was found
        std::string error;               // when there is neither
    };

    ClipLoader() = default;
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;
    // A program that quits does not wait for the files still queued: the worker stops after the one it is
    // reading.
    ~ClipLoader();

    // Queues the file at `relativePath` (found through the content folders); starts the worker on first use.
    void Request(int id, std::string relativePath, Part part = Part::Samples);
    // Moves the finished results into `out` (cleared first). Takes no lock when nothing has finished.
    void TakeFinished(std::vector<Result>& out);
    // Blocks until every request so far has finished.
    void WaitUntilIdle();

private:
    struct Job {
        int id;
        std::string path;           // as asked for, for error lines
        std::filesystem::path file; // empty when it is in no content folder
        Part part = Part::Samples;
    };
    void Work();
    // Reads the queued files here, on the caller's thread.
    void LoadQueued();
    // Hands a read file's result to the main thread.
    void Finish(Result result);
    static Result Load(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool stopping_ = false;
    std::vector<Job> queue_;
    std::vector<Result> finished_;
    std::atomic<bool> hasFinished_{false};
    int pending_ = 0; // queued or being read
    std::thread worker_;
};

} // namespace engine
