#pragma once

#include <string>
#include <vector>

#include "mix.hpp"
#include "pattern.hpp"
#include "tone.hpp"

namespace sound {

// How a melodic track sounds. Each layer is a Tone whose `freq` (and `freqEnd`) are multiples of
// the written note's frequency, so a layer at 2.0 doubles an octave up; its `duration` is ignored
// (the written length times `gate` is used).
struct Instrument {
    std::vector<Tone> layers{};
    double gain = 1.0;
    double gate = 0.9;   // fraction of the written length held before the release
    double glide = 0.0;  // seconds a note slides from the one before when played straight after it
    double echo = 0.0;   // send level into the song's echo
    double reverb = 0.0; // send level into the song's reverb
};

// A drum kit: one letter per hit, each hit a few tones at fixed pitches.
struct DrumHit {
    char letter;
    std::vector<Tone> tones{};
};

struct Track {
    std::string name{};
    Instrument instrument{}; // for a drum track only gain, echo and reverb are used
    std::vector<Phrase> phrases{};
    std::string order{};
    bool drums = false;
};

struct Song {
    std::string name{};
    double bpm = 120.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    double swing = 0.0; // fraction of a step every second step is played late
    double echoSteps = 3.0;
    float echoFeedback = 0.3f;
    double echoDamp = 3500.0;
    float reverbRoom = 0.82f;
    double reverbDamp = 4500.0;
    double loudness = -17.0; // RMS level of the finished loop, dBFS, so all loops sit alike...
    float peak = 0.85f;      // ...with the peaks limited below this (about -1.4 dBFS)
    std::vector<DrumHit> kit{};
    std::vector<Track> tracks{};
};

// The step is rounded to a whole number of samples so that every bar, and so the loop, is a
// whole number of samples: the tempo moves by a few thousandths at most.
std::size_t stepSamples(const Song& song);

// Renders one pass of the song as a seamless loop: its length is a whole number of bars, note
// tails, echoes and reverb that run past the end are folded back onto the start, and the mix is
// limited to `song.peak`. Throws std::runtime_error on a badly written track.
Buffer renderSong(const Song& song);

} // namespace sound
