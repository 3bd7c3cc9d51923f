#pragma once
// A clip streamed through one voice's device source: a small ring of device buffers that is kept queued
// on the source, each refilled from the clip's file as the device finishes playing it. The source never
// loops by itself; a looping stream goes on from the file's first frame inside the buffer being filled,
// so the join has no gap. What is queued stays queued: a loop switched off when the ring already holds the
// start of the next pass plays that pass to the end of the file. The ring, the chunk it is filled through and
// the open file are made when the voice first streams and are kept, so that a frame's refill allocates
// nothing. The OpenAL types stay in the source file.

#include "engine/audio/wav_stream.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class AudioClip;

class AudioStream {
public:
    // 4 x 8192 frames: at 44.1 kHz the ring holds 0.74 s, so a frame up to about half a second long
    // (three buffers) plays on without a gap, a buffer is refilled about every eleventh frame at 60 frames
    // a second, and a stereo stream costs 4 x 32 KB on the device plus a 32 KB chunk here, where a whole
    // music track costs 2 to 3 MB.
    static constexpr int kBuffers = 4;
    static constexpr int kChunkFrames = 8192;

    AudioStream() = default;
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;
    // Deletes the ring: the device's context must be current and no source may hold its buffers.
    ~AudioStream();

    // Fills the ring from `frame` of `clip`'s file and queues it on `source` (stopped, holding no buffer),
    // which is set not to loop by itself. False when the file cannot be opened.
    bool Begin(unsigned int source, const AudioClip& clip, std::int64_t frame, bool loop);
    // Takes back the buffers the source has played, refills them and queues them again; with `loop`, the
    // end of the file goes on from its start.
    void Refill(unsigned int source, bool loop);
    // The source has been stopped and let go of its buffers.
    void Unqueued() { free_ = kBuffers; }

    // Buffers queued on the source.
    int queued() const { return kBuffers - free_; }
    // Everything up to the file's last frame is queued and the stream does not loop: once the source has
    // played its queue the stream has ended.
    bool finished() const { return finished_; }

private:
    int Fill(bool loop);

    WavStream reader_;
    const AudioClip* clip_ = nullptr; // the clip reader_ has open
    std::vector<std::int16_t> chunk_; // one buffer's samples on their way to the device
    std::array<unsigned int, kBuffers> buffers_{};
    std::array<unsigned int, kBuffers> freeBuffers_{}; // the first free_ of them are not queued
    int free_ = kBuffers;
    bool finished_ = false;
};

} // namespace engine
