/*
 * Renders a song as one buffer that can repeat without a seam. Each track is parsed, its events
 * become tones, and the ringing tail is folded back to the loop length before the track is added
 * to the dry mix and, by its send levels, to the echo and reverb buses. The buses run through
 * their effects as endless loops and join the dry mix. DC removal, loudness gain and limiting then
 * follow in that order.
 */
#include "song.hpp"

#include <cmath>
#include <stdexcept>

#include "filters.hpp"

namespace sound {

std::size_t stepSamples(const Song& song) {
    // Steps are whole samples so that tracks stay on one grid. At 120 bpm with 4 steps per beat,
    // 5512.5 rounds to 5513.
    return static_cast<std::size_t>(std::lround(kSampleRate * 60.0 / song.bpm / song.stepsPerBeat));
}

namespace {

// Eight seconds: the echo (feedback at most about 0.35) and the reverb have faded by more than
// 80 dB by then, and the DC blocker has long settled.
const std::size_t kWarmUp = secondsToSamples(8.0);

std::vector<Tone> notesOf(const Track& track, const NoteEvent& ev, double stepSeconds, std::uint32_t seed) {
    std::vector<Tone> tones;
    const Instrument& inst = track.instrument;
    const double hz = midiToHz(ev.midi);
    for (const Tone& layer : inst.layers) {
        Tone t = layer;
        // Layer frequencies are ratios to the note's pitch: 2.0 on A4 gives 880 Hz.
        t.freq = hz * layer.freq;
        t.freqEnd = layer.freqEnd > 0.0 ? hz * layer.freqEnd : 0.0;
        // A glide replaces the layer's own sweep, running from the preceding note's pitch to this
        // one. A repeated pitch keeps the layer's sweep.
        if (inst.glide > 0.0 && ev.slideFrom >= 0 && ev.slideFrom != ev.midi) {
            t.freq = midiToHz(ev.slideFrom) * layer.freq;
            t.freqEnd = hz * layer.freq;
            t.sweepTime = inst.glide;
        }
        t.duration = ev.length * stepSeconds * inst.gate;
        t.gain = layer.gain * inst.gain * ev.velocity;
        // The product wraps at 32 bits. Adding the event's number varies the noise from note to
        // note but repeats it on every run.
        t.seed = layer.seed * 2654435761u + seed;
        tones.push_back(t);
    }
    return tones;
}

std::vector<Tone> hitsOf(const Song& song, const Track& track, const NoteEvent& ev, std::uint32_t seed) {
    std::vector<Tone> tones;
    // The search goes on after a match, so kit entries sharing a letter sound together. Tones are
    // copied, leaving the kit unchanged.
    for (const DrumHit& hit : song.kit)
        if (hit.letter == ev.drum)
            for (Tone t : hit.tones) {
                t.gain *= track.instrument.gain * ev.velocity;
                t.seed = t.seed * 2654435761u + seed;
                tones.push_back(t);
            }
    return tones;
}

} // namespace

Buffer renderSong(const Song& song) {
    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;
    const std::size_t step = stepSamples(song);
    const double stepSeconds = static_cast<double>(step) / kSampleRate;
    std::string letters;
    for (const DrumHit& hit : song.kit)
        letters.push_back(hit.letter);

    std::size_t loop = 0;
    Buffer dry, echoBus, reverbBus;
    for (const Track& track : song.tracks) {
        const std::string context = song.name + ", track \"" + track.name + "\"";
        const TrackEvents parsed =
            parseTrack(track.phrases, track.order, stepsPerBar,
                       track.drums ? std::string_view(letters) : std::string_view(), context);
        const std::size_t trackLoop = step * static_cast<std::size_t>(parsed.steps);
        // Zero means no length is set yet; the first track with any steps fixes it for the rest.
        if (loop == 0) {
            loop = trackLoop;
            dry.assign(loop, 0.0f);
            echoBus.assign(loop, 0.0f);
            reverbBus.assign(loop, 0.0f);
        } else if (trackLoop != loop) {
            throw std::runtime_error(context + ": " + std::to_string(parsed.steps / stepsPerBar) +
                                     " bars, but the first track has " +
                                     std::to_string(loop / step / stepsPerBar));
        }

        Buffer buf(loop, 0.0f);
        std::uint32_t seed = 1;
        for (const NoteEvent& ev : parsed.events) {
            std::size_t start = static_cast<std::size_t>(ev.step) * step;
            // Swing delays odd steps by a fraction of a step: 0.2 of 5513 samples is 1102.
            if (ev.step % 2 == 1)
                start += static_cast<std::size_t>(song.swing * static_cast<double>(step));
            const auto tones =
                track.drums ? hitsOf(song, track, ev, seed) : notesOf(track, ev, stepSeconds, seed);
            ++seed;
            for (const Tone& t : tones) {
                const std::size_t end = start + toneLength(t);
                // Growing past the loop keeps the ends of late notes for wrapTail to fold.
                if (end > buf.size())
                    buf.resize(end, 0.0f);
                renderTone(buf, start, t);
            }
        }
        // Must come before mixing, because mixInto drops whatever lies past the end of the bus.
        wrapTail(buf, loop);
        mixInto(dry, buf, 1.0f);
        if (track.instrument.echo > 0.0)
            mixInto(echoBus, buf, static_cast<float>(track.instrument.echo));
        if (track.instrument.reverb > 0.0)
            mixInto(reverbBus, buf, static_cast<float>(track.instrument.reverb));
    }
    if (loop == 0)
        throw std::runtime_error(song.name + ": no tracks");

    FeedbackDelay echo(static_cast<std::size_t>(song.echoSteps * static_cast<double>(step)),
                       song.echoFeedback, song.echoDamp);
    // From here echoBus holds only echoes, as the delay returns no dry signal.
    processLoop(echoBus, echo, kWarmUp);
    // The echoes are reverberated too, so they sit in the same room as the notes.
    mixInto(reverbBus, echoBus, 0.5f);
    Reverb room(song.reverbRoom, song.reverbDamp);
    processLoop(reverbBus, room, kWarmUp);
    mixInto(dry, echoBus, 1.0f);
    mixInto(dry, reverbBus, 1.0f);

    DcBlocker dc;
    // Done before measuring so that an offset does not count as loudness.
    processLoop(dry, dc, kWarmUp);
    const float rms = rmsOf(dry);
    if (rms > 0.0f) {
        // `loudness` is in decibels relative to an RMS of 1: -20 aims for 0.1.
        const auto gain = static_cast<float>(std::pow(10.0, song.loudness / 20.0) / rms);
        for (float& x : dry)
            x *= gain;
    }
    // Comes after the gain, which may lift peaks too high. With a peak of 0.9, bending starts at
    // 0.63.
    softLimit(dry, 0.7f * song.peak, song.peak);
    return dry;
}

} // namespace sound
