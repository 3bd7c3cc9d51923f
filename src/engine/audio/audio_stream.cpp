/*
 * Begin opens the clip's file if needed, seeks and fills the ring; Refill then reclaims played
 * buffers and queues new data, with Fill reading each chunk. The free list works as a stack whose
 * height is free_, and it is only right if the source holds no buffers when Begin is called.
 */
#include "engine/audio/audio_stream.hpp"

#include "engine/audio/audio_clip.hpp"

#include <AL/al.h>

#include <span>

namespace engine {

AudioStream::~AudioStream() {
    if (buffers_[0] != 0) {
        alDeleteBuffers(kBuffers, buffers_.data());
    }
}

bool AudioStream::Begin(unsigned int source, const AudioClip& clip, std::int64_t frame, bool loop) {
    if (clip_ != &clip || !reader_.isOpen()) {
        // Cleared before opening, so a failed open cannot leave the old clip looking as if it were
        // still the one being read.
        clip_ = nullptr;
        if (!reader_.Open(clip.file_, clip.layout_)) {
            return false;
        }
        clip_ = &clip;
    }
    if (buffers_[0] == 0) {
        alGenBuffers(kBuffers, buffers_.data());
        chunk_.resize(static_cast<std::size_t>(kChunkFrames) * 2); // room for stereo
    }
    freeBuffers_ = buffers_;
    free_ = kBuffers;
    reader_.Seek(frame);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    Refill(source, loop);
    return true;
}

void AudioStream::Refill(unsigned int source, bool loop) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && free_ < kBuffers; --processed) {
        // The reclaimed buffer's name is written into the first slot above the free ones, then
        // counted as free.
        alSourceUnqueueBuffers(source, 1, &freeBuffers_[static_cast<std::size_t>(free_)]);
        ++free_;
    }
    const WavLayout& layout = reader_.layout();
    const ALenum format = layout.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (free_ > 0) {
        // Filled before a buffer is taken off the free list, so at the end of the file the unused
        // buffers simply stay free.
        const int frames = Fill(loop);
        if (frames == 0) {
            break;
        }
        --free_;
        ALuint& buffer = freeBuffers_[static_cast<std::size_t>(free_)];
        alBufferData(buffer, format, chunk_.data(),
                     static_cast<ALsizei>(frames * layout.channels * static_cast<int>(sizeof(std::int16_t))),
                     layout.sampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
    }
}

int AudioStream::Fill(bool loop) {
    const auto channels = static_cast<std::size_t>(reader_.layout().channels);
    constexpr auto kFrames = static_cast<std::size_t>(kChunkFrames);
    const std::span<std::int16_t> chunk = std::span(chunk_).first(kFrames * channels);
    std::size_t filled = 0;
    bool unreadable = false;
    bool rewound = false;
    while (filled < kFrames) {
        // A file shorter than a chunk goes round several times: with 3000 frames, a looping chunk
        // takes 3000, 3000 and then 2192.
        const int got = reader_.Read(chunk.subspan(filled * channels));
        filled += static_cast<std::size_t>(got);
        if (filled == kFrames || !loop) {
            break;
        }
        // One empty read is normal when the chunk starts at the end of the file. A second after
        // rewinding would repeat for ever without this exit.
        if (got == 0 && rewound) {
            unreadable = true; // not even the first frames can be read
            break;
        }
        // A loop goes on from the first frame inside this same buffer: no gap at the join.
        reader_.Seek(0);
        rewound = true;
    }
    finished_ = unreadable || (!loop && reader_.position() == reader_.layout().frames);
    return static_cast<int>(filled);
}

} // namespace engine
