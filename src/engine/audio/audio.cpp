/*
 * Runs one table of voices in two modes: a voice with a device source plays through OpenAL, and
 * one whose source is 0 counts its own time. Devices and clips are prepared on workers and taken
 * in by PollDevice and PollLoads on the main thread; Adopt then turns clock voices into sounding
 * sources. A sound begins with Halt and then Start, which attaches an uploaded buffer or hands a
 * streamed clip to StartStream. At the end of a frame Apply sends changed levels and Stream
 * refills queues, or AdvanceClocks moves the time on when there is no device.
 */
#include "engine/audio/audio.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/background_work.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

// Sources are heard as they are, never placed in space.
void SetUpSource(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Mixer groups may raise a level above the source's own volume.
    alSourcef(source, AL_MAX_GAIN, AudioMixer::DecibelsToGain(AudioMixer::kLoudestDecibels));
}

ALenum FormatOf(const AudioClip& clip) {
    return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// OpenAL takes no pitch at or below zero.
float DevicePitch(float pitch) {
    // The floor holds only for the device: at pitch 0 a source creeps on at a hundredth of its
    // speed, while AdvanceClocks lets a software clock stand still.
    return std::max(pitch, 0.01f);
}

} // namespace

// The first kOneShotVoices entries are the one-shot pool for good. They never enter freeVoices_,
// so AddSourceVoice cannot hand one to a source.
Audio::Audio() {
    voices_.resize(kOneShotVoices);
    voices_.reserve(64);
    freeVoices_.reserve(64);
}

Audio::~Audio() {
    // A device still being opened is waited for and closed here, so the worker's result is not
    // left behind.
    if (opening_.valid()) {
        opening_.get().reset();
    }
    if (device_) {
        device_->MakeCurrent();
        // Sources go before clip buffers, because OpenAL refuses to delete a buffer that a source
        // still holds. The device goes last, since all these calls need its context.
        for (Voice& v : voices_) {
            if (v.source != 0) {
                alSourceStop(v.source);
                alDeleteSources(1, &v.source);
            }
            v.stream.reset(); // its buffers, now that no source holds them
        }
        for (auto& clip : clips_) {
            if (clip->buffer_ != 0) {
                alDeleteBuffers(1, &clip->buffer_);
            }
        }
        device_.reset();
    }
}

// ---------------------------------------------------------------- output

void Audio::OpenDevice() {
    // A second call while a device is open or on its way does nothing.
    if (device_ || opening_.valid()) {
        return;
    }
    AudioDevice::QuietLibraryDiagnostics();
    opening_ = StartBackgroundWork([] { return AudioDevice::OpenDefault(); });
}

void Audio::OpenSilent(std::string_view reason) {
    // From here on MakeReady drops the samples of clips instead of keeping them for a later
    // device.
    silentForGood_ = true;
    Log::Info("Sound is off (" + std::string(reason) +
              "): no sound device is opened; the game runs silently");
}

bool Audio::OpenLoopback(int sampleRate, bool limiter) {
    assert(!device_ && !opening_.valid());
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenLoopback(sampleRate, limiter);
    if (!device) {
        Log::Error("The loopback sound device could not be opened");
        return false;
    }
    Adopt(std::move(device));
    return true;
}

void Audio::WaitForLoads() {
    if (opening_.valid()) {
        opening_.wait();
    }
    loader_.WaitUntilIdle();
    // The device is taken in before the clips, so samples that have just arrived go straight to
    // it.
    PollDevice();
    PollLoads();
}

Audio::Output Audio::output() const {
    if (!device_) {
        return Output::None;
    }
    return device_->loopback() ? Output::Loopback : Output::Device;
}

int Audio::sampleRate() const {
    return device_ ? device_->sampleRate() : 0;
}

void Audio::PollDevice() {
    if (!BackgroundWorkDone(opening_)) {
        return;
    }
    // Taking the result empties the future, so opening_.valid() is false again afterwards.
    std::unique_ptr<AudioDevice> device = opening_.get();
    if (!device) {
        silentForGood_ = true;
        // Samples were kept only for a device that might still come; with none coming, their
        // memory is released.
        for (auto& clip : clips_) {
            clip->pcm_ = {};
        }
        Log::Info("No sound device could be opened: the game runs silently");
        return;
    }
    Log::Info("Sound device: " + device->name());
    Adopt(std::move(device));
}

void Audio::Adopt(std::unique_ptr<AudioDevice> device) {
    device_ = std::move(device);
    device_->MakeCurrent();
    // Buffers are filled before any voice starts, because Start attaches the clip's buffer_. Clips
    // still loading are uploaded later by MakeReady, and streamed ones have no samples to upload.
    for (auto& clip : clips_) {
        if (clip->ready() && !clip->streamed()) {
            Upload(*clip);
        }
    }
    // Every voice gets its source; what the software clocks had playing goes on from where it got to.
    for (Voice& v : voices_) {
        alGenSources(1, &v.source);
        SetUpSource(v.source);
        // No ordinary gain or pitch equals -1, so the next Apply sends both values to the new
        // source.
        v.appliedGain = -1.0f;
        v.appliedPitch = -1.0f;
        if (v.owner != nullptr && v.playing) {
            Start(v, v.position);
        }
    }
}

// ---------------------------------------------------------------- clips and mixers

AudioClip* Audio::LoadClip(std::string_view relativePath) {
    return FindOrRequest(relativePath, ClipLoader::Part::Samples);
}

AudioClip* Audio::StreamClip(std::string_view relativePath) {
    return FindOrRequest(relativePath, ClipLoader::Part::Header);
}

AudioClip* Audio::FindOrRequest(std::string_view relativePath, ClipLoader::Part part) {
    // Clips made by CreateClip are in the same list, so a path equal to such a clip's name returns
    // that clip and reads no file.
    for (auto& clip : clips_) {
        if (clip->name() == relativePath) {
            return clip.get();
        }
    }
    clips_.push_back(std::make_unique<AudioClip>(relativePath));
    clips_.back()->streamed_ = part == ClipLoader::Part::Header;
    // The request's id is the clip's index in clips_. PollLoads finds the clip by it, which works
    // because clips are only ever appended.
    loader_.Request(static_cast<int>(clips_.size()) - 1, std::string(relativePath), part);
    return clips_.back().get();
}

AudioClip* Audio::CreateClip(std::string_view name, PcmBuffer pcm) {
    clips_.push_back(std::make_unique<AudioClip>(name));
    MakeReady(*clips_.back(), std::move(pcm));
    return clips_.back().get();
}

AudioMixer& Audio::CreateMixer(std::string_view name) {
    mixers_.push_back(std::make_unique<AudioMixer>(name));
    return *mixers_.back();
}

void Audio::PollLoads() {
    loader_.TakeFinished(finished_);
    for (ClipLoader::Result& r : finished_) {
        AudioClip& clip = *clips_[static_cast<std::size_t>(r.id)];
        // A result carries samples for a loaded clip, a layout for a streamed one, or neither when
        // reading failed, in which case its error is logged.
        if (r.pcm) {
            MakeReady(clip, std::move(*r.pcm));
        } else if (r.layout) {
            clip.SetStream(std::move(r.file), *r.layout);
        } else {
            clip.state_ = AudioClip::LoadState::Failed;
            Log::Error(r.error);
        }
    }
    finished_.clear();
}

void Audio::MakeReady(AudioClip& clip, PcmBuffer pcm) {
    clip.SetPcm(std::move(pcm));
    // With no device yet but one still possible, neither branch runs and the samples stay in the
    // clip until Adopt uploads them.
    if (device_) {
        Upload(clip);
    } else if (silentForGood_) {
        clip.pcm_ = {};
    }
}

void Audio::Upload(AudioClip& clip) {
    alGenBuffers(1, &clip.buffer_);
    const std::vector<std::int16_t>& samples = clip.pcm_.samples;
    alBufferData(clip.buffer_, FormatOf(clip), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.frequency());
    // The device keeps its own copy.
    clip.pcm_ = {};
}

// ---------------------------------------------------------------- the frame

void Audio::BeginFrame(World& world) {
    // NoteStart stamps the sounds started during this frame with this time.
    now_ = world.time().unscaledTime;
    PollDevice();
    PollLoads();
}

void Audio::EndFrame(World& world) {
    const float seconds = world.time().unscaledDeltaTime;
    if (!device_) {
        AdvanceClocks(seconds);
        return;
    }
    for (Voice& v : voices_) {
        if (v.owner != nullptr) {
            Apply(v);
        }
        if (Streaming(v)) {
            Stream(v);
        }
    }
    // Rendering comes after the loop so that this frame's levels and refilled streams are already
    // in the samples.
    if (device_->loopback()) {
        Render(seconds);
    }
}

void Audio::AdvanceClocks(float seconds) {
    for (Voice& v : voices_) {
        if (v.owner == nullptr || !v.playing) {
            continue;
        }
        const double length = v.clip->length();
        // A negative pitch counts as 0, so the clock never runs backwards.
        v.position += static_cast<double>(seconds) * std::max(v.owner->pitch(), 0.0f);
        if (v.position >= length) {
            // The remainder past the end is kept: in a looping 2 s clip, 1.9 s plus 0.2 s gives
            // 0.1 s. A clip of length 0 stops even when looping, since fmod by zero gives no
            // usable position.
            if (v.loop && length > 0.0) {
                v.position = std::fmod(v.position, length);
            } else {
                v.playing = false;
            }
        }
    }
}

void Audio::Render(float seconds) {
    // Only whole samples can be rendered, so the fraction is carried over. At 44100 Hz a frame of
    // 1/64 s owes 689.0625 samples: 689 are rendered, and the 0.0625 left over adds one extra
    // sample every 16 frames.
    renderDebt_ += static_cast<double>(seconds) * device_->sampleRate();
    const auto frames = static_cast<std::size_t>(renderDebt_);
    if (frames == 0) {
        return;
    }
    renderDebt_ -= static_cast<double>(frames);
    const std::size_t at = captured_.size();
    captured_.resize(at + frames);
    device_->Render(captured_.data() + at, static_cast<int>(frames));
}

// ---------------------------------------------------------------- voices

int Audio::AddSourceVoice(AudioSource& owner) {
    int index;
    if (!freeVoices_.empty()) {
        index = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        index = static_cast<int>(voices_.size());
        // Growing the table may move its voices, so sources keep an index and no reference to a
        // Voice may be held across this call.
        voices_.emplace_back();
        if (device_) {
            alGenSources(1, &voices_.back().source);
            SetUpSource(voices_.back().source);
        }
    }
    Voice& v = voices_[static_cast<std::size_t>(index)];
    v.owner = &owner;
    v.clip = nullptr;
    v.playing = false;
    return index;
}

void Audio::RemoveSource(AudioSource& owner, int voice) {
    // One-shots are found by their owner, so they are stopped before the loop below clears it.
    // Clearing it on every voice leaves none pointing at a source that is going away.
    StopOneShots(owner);
    for (Voice& v : voices_) {
        if (v.owner == &owner) {
            v.owner = nullptr;
        }
    }
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    Halt(v);
    freeVoices_.push_back(voice);
}

void Audio::PlayVoice(int voice, const AudioClip* clip, bool loop) {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    // The old sound stops first, so asking for a null or unready clip still silences the voice.
    Halt(v);
    if (clip == nullptr || !clip->ready()) {
        return;
    }
    v.clip = clip;
    v.loop = loop;
    v.scale = 1.0f;
    Start(v, 0.0);
    NoteStart(*clip);
}

void Audio::NoteStart(const AudioClip& clip) {
    // The count keeps growing and its remainder picks the slot. After 300 starts, RecentStarts
    // reads numbers 44 to 299, beginning at slot 44, which is also the next one to be overwritten.
    starts_[startCount_ % kStartsKept] = {&clip, now_};
    ++startCount_;
}

void Audio::RecentStarts(std::vector<StartedSound>& out) const {
    const std::size_t kept = std::min(startCount_, kStartsKept);
    for (std::size_t i = startCount_ - kept; i < startCount_; ++i) {
        out.push_back(starts_[i % kStartsKept]);
    }
}

void Audio::StopVoice(int voice) {
    Halt(voices_[static_cast<std::size_t>(voice)]);
}

void Audio::SetVoiceLoop(int voice, bool loop) {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    // Kept on the voice as well, because the software clock and the stream's refill both read it
    // from there.
    v.loop = loop;
    // A stream's source never loops by itself: the stream wraps at the end of its file.
    if (v.source != 0 && !Streaming(v)) {
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool Audio::VoicePlaying(int voice) const {
    return Sounding(voices_[static_cast<std::size_t>(voice)]);
}

void Audio::PlayOneShot(AudioSource& owner, const AudioClip& clip, float scale) {
    if (!clip.ready()) {
        return;
    }
    const int index = FreeOneShotVoice(owner);
    if (index < 0) {
        return;
    }
    Voice& v = voices_[static_cast<std::size_t>(index)];
    // The chosen voice may still be sounding for another owner; that sound is cut off here.
    Halt(v);
    v.owner = &owner;
    v.clip = &clip;
    v.loop = false;
    v.scale = std::max(scale, 0.0f);
    Start(v, 0.0);
    NoteStart(clip);
}

void Audio::StopOneShots(const AudioSource& owner) {
    for (int i = 0; i < kOneShotVoices; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == &owner) {
            Halt(v);
        }
    }
}

bool Audio::OneShotsPlaying(const AudioSource& owner) const {
    for (int i = 0; i < kOneShotVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == &owner && Sounding(v)) {
            return true;
        }
    }
    return false;
}

// Returns the first idle pool voice, else the one to take over, or -1 to drop the new sound. A
// larger priority number means less important: against a holder at 200 a newcomer at 128 gets the
// voice, against one at 100 it is dropped, and on a tie it replaces the oldest.
int Audio::FreeOneShotVoice(const AudioSource& owner) const {
    int best = -1;
    for (int i = 0; i < kOneShotVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        // Voices that get past this test have an owner, which the comparisons below rely on.
        if (v.owner == nullptr || !Sounding(v)) {
            return i;
        }
        const Voice* b = best < 0 ? nullptr : &voices_[static_cast<std::size_t>(best)];
        const bool lessImportant = b == nullptr || v.owner->priority() > b->owner->priority() ||
                                   (v.owner->priority() == b->owner->priority() && v.serial < b->serial);
        if (lessImportant) {
            best = i;
        }
    }
    // Every one-shot voice is sounding: take the least important unless it matters more than this one.
    const AudioSource& holder = *voices_[static_cast<std::size_t>(best)].owner;
    return holder.priority() < owner.priority() ? -1 : best;
}

bool Audio::Sounding(const Voice& v) const {
    if (v.source == 0) {
        // Without a source the flag is the whole answer. With one the device must be asked,
        // because nothing clears the flag when an uploaded clip plays to its end.
        return v.playing;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (Streaming(v)) {
        // A stream the device ran dry on in a long frame still sounds: the end of the frame starts it again.
        return state == AL_PLAYING || !v.stream->finished();
    }
    return state == AL_PLAYING;
}

void Audio::Start(Voice& v, double offset) {
    v.playing = true;
    v.position = offset;
    // Later starts get larger numbers, which is how FreeOneShotVoice tells the oldest of equally
    // important sounds.
    v.serial = nextSerial_++;
    if (v.source == 0) {
        return;
    }
    if (v.clip->streamed()) {
        if (!StartStream(v, offset)) {
            v.playing = false;
            return;
        }
        Apply(v);
        alSourcePlay(v.source);
        return;
    }
    // OpenAL accepts a new buffer only on a source that is not playing, so callers halt the voice
    // first or pass a newly made source. The offset is set after the buffer it refers to, and
    // Apply runs before playing so that the first samples already have the right level.
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(v.clip->buffer_));
    alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(offset));
    Apply(v);
    alSourcePlay(v.source);
}

void Audio::Halt(Voice& v) {
    v.playing = false;
    if (v.source != 0) {
        alSourceStop(v.source);
        // A stopped source still holds its buffers; let them go so the clip could be changed freely.
        alSourcei(v.source, AL_BUFFER, 0);
        // Clearing the source's buffer also took the stream's buffers off its queue, so the stream
        // is told. The stream object itself stays for the voice's next use.
        if (v.stream) {
            v.stream->Unqueued();
        }
    }
}

// Needs a voice with an owner and a source. The gain is a product, so volume 0.5, scale 0.8 and a
// group at 0.5 give 0.2; no group counts as 1. OpenAL is called only for values that changed.
void Audio::Apply(Voice& v) {
    const AudioSource& owner = *v.owner;
    const AudioMixerGroup* group = owner.outputAudioMixerGroup();
    const float gain = owner.volume() * v.scale * (group != nullptr ? group->EffectiveGain() : 1.0f);
    const float pitch = DevicePitch(owner.pitch());
    if (gain != v.appliedGain) {
        alSourcef(v.source, AL_GAIN, gain);
        v.appliedGain = gain;
    }
    if (pitch != v.appliedPitch) {
        alSourcef(v.source, AL_PITCH, pitch);
        v.appliedPitch = pitch;
    }
}

// ---------------------------------------------------------------- streams

// A voice playing a streamed clip on the device.
bool Audio::Streaming(const Voice& v) const {
    return v.playing && v.source != 0 && v.clip != nullptr && v.clip->streamed() && v.stream;
}

bool Audio::StartStream(Voice& v, double offset) {
    if (!v.stream) {
        v.stream = std::make_unique<AudioStream>();
    }
    const AudioClip& clip = *v.clip;
    auto frame = static_cast<std::int64_t>(std::llround(offset * clip.frequency()));
    if (v.loop && clip.frames_ > 0) {
        // Rounding can land exactly on the frame count, one past the last frame; a looping stream
        // then begins at 0.
        frame %= clip.frames_;
    }
    if (!v.stream->Begin(v.source, clip, frame, v.loop)) {
        Log::Error(clip.file_.string() + ": cannot be opened to be streamed");
        return false;
    }
    // Nothing queued means there is nothing to play from this offset, and Start marks the voice as
    // not playing.
    return v.stream->queued() > 0;
}

void Audio::Stream(Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Read before refilling, because a source that stopped does not resume by itself when buffers
    // are added. Stopped with the file finished is a normal end; stopped with more to come means
    // the queue ran out.
    const bool ranDry = state != AL_PLAYING;
    if (ranDry && v.stream->finished()) {
        Halt(v); // it played to the end of its file
        return;
    }
    v.stream->Refill(v.source, v.loop);
    // The refill brought nothing to play, so the voice ends here instead of being restarted on an
    // empty queue.
    if (v.stream->queued() == 0) {
        Halt(v);
        return;
    }
    // A long frame outlasted the queue: carry on from where the file got to.
    if (ranDry) {
        alSourcePlay(v.source);
    }
}

} // namespace engine
