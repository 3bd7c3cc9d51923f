#pragma once
// The audio subsystem (world.Get<Audio>()): the sound device, the voices that audio sources play on, the
// sound clips and the mixers.
//
// Output. OpenDevice opens the system's default output on a worker thread, so start-up never waits for
// it; until it is ready, and for good when there is none (a server, CI) or when OpenSilent was chosen
// (--headless, --mute), the game runs without a device: one information line says so, nothing fails, and
// every voice keeps time on a software clock driven by the real (unscaled) frame time, so isPlaying and the
// ends of one-shots behave as they would with a device. When a device arrives, what is playing carries on
// on it from where the clock got to. OpenLoopback mixes on OpenAL Soft's loopback device: each frame's
// share of samples is rendered at the end of the frame into a buffer that tests measure.
//
// Clips. LoadClip reads a WAV file on a worker thread; the clip is empty until the main thread has taken
// the samples at the start of a frame (and handed them to the device). A source asked to play an empty
// clip plays nothing. StreamClip (music) reads only the file's header on the worker: the clip is ready
// with its length known and holds no samples. A voice that plays it on a device streams the file through
// a small ring of device buffers (AudioStream), refilled at the end of every frame; a looping stream
// wraps inside a buffer, without a gap, and a stream the device ran dry on in a long frame is started
// again where the file had got to. Without a device a streamed clip is never read: the software clock
// keeps time on the length from its header. Several voices may stream one clip, each from its own place.
//
// Voices. Every audio source has a voice of its own for its clip; one-shots share a pool of
// kOneShotVoices voices. When all of them are sounding, a new one-shot takes the voice of the least
// important sound (by the source's priority; the oldest among equals), or is dropped if every sounding
// one-shot is more important.
//
// Frame. BeginFrame adopts a newly opened device and finished clips; EndFrame gives every voice its gain
// (source volume x one-shot scale x mixer groups) and pitch and refills the streams, then advances the
// software clocks or renders the loopback samples. One device is used per process at a time.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_stream.hpp"
#include "engine/audio/clip_loader.hpp"
#include "engine/core/subsystem.hpp"

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioDevice;
class AudioSource;

class Audio : public Subsystem {
public:
    static constexpr int kOneShotVoices = 8;

    enum class Output : std::uint8_t {
        None,     // no device yet (or never): software clocks
        Device,   // the system's output
        Loopback, // rendered into captured()
    };

    Audio();
    ~Audio() override;

    // --- Output ---
    void OpenDevice();
    // No device: `reason` ("--headless") goes into the information line.
    void OpenSilent(std::string_view reason);
    // Mono float samples at `sampleRate`; false when OpenAL Soft offers no loopback device. Levels are
    // rendered exactly as mixed, or with `limiter` as the system's device plays them (brought down
    // briefly where overlapping sounds would pass full scale).
    bool OpenLoopback(int sampleRate = 44100, bool limiter = false);
    Output output() const;
    // Blocks until a device being opened and every clip asked for are ready, and adopts them (tests, tools).
    void WaitForLoads();

    // Loopback samples rendered so far (mono), and the rate they are rendered at.
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    int sampleRate() const;

    // --- Clips (owned here for the whole run) ---
    // The clip for the WAV file at `relativePath` in the content folders, read in the background; the same
    // clip for the same path. A missing or malformed file logs one error line and leaves the clip empty.
    AudioClip* LoadClip(std::string_view relativePath);
    // The clip for the WAV file at `relativePath`, streamed from the file as it plays (music): only its
    // header is read in the background. Errors as for LoadClip. A path is read the way it was first asked
    // for: LoadClip after StreamClip of the same path gives the streamed clip, and the other way round.
    AudioClip* StreamClip(std::string_view relativePath);
    // A clip from samples made in code; ready at once.
    AudioClip* CreateClip(std::string_view name, PcmBuffer pcm);

    // --- What was played (the run report) ---
    // A sound that started: its clip and when, on the run's clock (unscaled game time).
    struct StartedSound {
        const AudioClip* clip = nullptr;
        double time = 0.0;
    };
    static constexpr std::size_t kStartsKept = 256;
    // The last kStartsKept sounds started, oldest first: every one-shot and every clip a source played,
    // with or without a device.
    void RecentStarts(std::vector<StartedSound>& out) const;

    // --- Mixers (owned here for the whole run) ---
    // A mixer with its "Master" group.
    AudioMixer& CreateMixer(std::string_view name);

    int Order() const override { return 50; }
    void BeginFrame(World& world) override;
    void EndFrame(World& world) override;

private:
    friend class AudioSource;

    struct Voice {
        AudioSource* owner = nullptr;    // null: free
        const AudioClip* clip = nullptr; // what it plays
        unsigned int source = 0;         // the device's source; 0 without a device
        float scale = 1.0f;              // a one-shot's volume scale
        float appliedGain = -1.0f;       // as last given to the device
        float appliedPitch = -1.0f;
        bool loop = false;
        bool playing = false;                // software clock: sounding
        double position = 0.0;               // software clock: seconds into the clip
        std::uint64_t serial = 0;            // start order
        std::unique_ptr<AudioStream> stream; // made the first time the voice streams on a device
    };

    // For audio sources.
    int AddSourceVoice(AudioSource& owner);
    void RemoveSource(AudioSource& owner, int voice);
    void PlayVoice(int voice, const AudioClip* clip, bool loop);
    void StopVoice(int voice);
    void SetVoiceLoop(int voice, bool loop);
    bool VoicePlaying(int voice) const;
    void PlayOneShot(AudioSource& owner, const AudioClip& clip, float scale);
    void StopOneShots(const AudioSource& owner);
    bool OneShotsPlaying(const AudioSource& owner) const;

    // Voices.
    bool Sounding(const Voice& v) const;
    int FreeOneShotVoice(const AudioSource& owner) const;
    void Start(Voice& v, double offset);
    void Halt(Voice& v);
    void Apply(Voice& v);
    bool Streaming(const Voice& v) const;
    bool StartStream(Voice& v, double offset);
    void Stream(Voice& v);
    void AdvanceClocks(float seconds);

    // Device and clips.
    void PollDevice();
    void Adopt(std::unique_ptr<AudioDevice> device);
    void PollLoads();
    AudioClip* FindOrRequest(std::string_view relativePath, ClipLoader::Part part);
    void MakeReady(AudioClip& clip, PcmBuffer pcm);
    void Upload(AudioClip& clip);
    void Render(float seconds);
    void NoteStart(const AudioClip& clip);

    std::unique_ptr<AudioDevice> device_;
    std::future<std::unique_ptr<AudioDevice>> opening_;
    bool silentForGood_ = false; // no device will come: clips need not keep their samples
    std::vector<Voice> voices_;  // the one-shot pool first, then the sources' voices
    std::vector<int> freeVoices_;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<AudioClip>> clips_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    ClipLoader loader_;
    std::vector<ClipLoader::Result> finished_;
    std::vector<float> captured_;
    // A ring of the sounds started, the oldest overwritten first.
    std::array<StartedSound, kStartsKept> starts_{};
    std::size_t startCount_ = 0;
    double now_ = 0.0;        // the run's clock at the start of this frame
    double renderDebt_ = 0.0; // loopback samples owed to the frames so far, below one
};

} // namespace engine
