/*
 * Synthesises the game's short sound effects, with no recorded samples. An effect function makes
 * its own canvas of a fixed length, renders layered tones into it at start times given in seconds,
 * may run an echo over the mix, and then has it levelled and handed back as a buffer. That order
 * matters: the echo hears only what was added before it, and the last step empties the canvas. The
 * effects share no state, and noise layers take fixed seeds. The table at the end pairs a name
 * with a function and is the one way in from outside.
 */
#include "effects.hpp"

#include "filters.hpp"
#include "pattern.hpp"
#include "tone.hpp"

namespace sound {

namespace {

// Lets effects be written in note names; the tuning lives in midiToHz, so the named notes keep
// their intervals.
double hz(std::string_view note) {
    return midiToHz(parseNoteName(note));
}

// A fixed-length canvas for one effect.
class Sfx {
public:
    // Starts as silence, and nothing lengthens it later, so the length must cover the last tone's
    // start, hold and release, plus room for an echo.
    explicit Sfx(double seconds) : samples_(secondsToSamples(seconds), 0.0f) {}

    // Turns the start into a sample offset and renders straight into the shared canvas, so layers
    // need no buffers of their own.
    void add(const Tone& tone, double at) { renderTone(samples_, secondsToSamples(at), tone); }

    // A trailing echo, kept inside the canvas.
    void echo(double delaySeconds, float feedback, float mix) {
        // A new delay line for each call, so no tail leaks from one effect into the next. The loop
        // rewrites the canvas in place and stops at its last sample: repeats due after that are
        // lost, not appended.
        FeedbackDelay d(secondsToSamples(delaySeconds), feedback, 5000.0);
        for (float& x : samples_)
            x += mix * d.process(x);
    }

    // Ends an effect, with `peak` as its loudness relative to the others. Tone gains therefore set
    // only the balance between layers: doubling all of them in one effect changes nothing.
    Buffer finish(float peak) {
        // The order counts. An offset from zero would skew the peak measurement, so it goes first.
        // Scaling to 1 lets the limiter meet every mix at the same level, however many layers it
        // has. Limiting changes the peak, hence the second scaling. The fades come last so that
        // nothing reshapes the edges after them, where a jump would click.
        removeDc(samples_);
        normalize(samples_, 1.0f);
        softLimit(samples_, 0.8f);
        normalize(samples_, peak);
        fadeEdges(samples_, 0.001, 0.012);
        // A member is not moved by a plain return, so the move avoids copying the samples. It
        // leaves the canvas spent: call this once, after everything else.
        return std::move(samples_);
    }

private:
    Buffer samples_;
};

// A bright bell: a sine phase-modulated by a partial whose brightness fades quickly.
Tone bell(double freq, double length, double gain) {
    // `length` stretches the decay and the release but not the hold of 0.03 s: 0.3 gives a decay
    // of 0.3 s and a release of 0.18 s. The ratio of 3.5 is not a whole number, so the added
    // partials fall off the harmonic series, which makes the tone ring like metal.
    return {.wave = Wave::Sine,
            .freq = freq,
            .duration = 0.03,
            .env = {.attack = 0.001, .decay = length, .sustain = 0.0, .release = length * 0.6},
            .gain = gain,
            .fmRatio = 3.5,
            .fmIndex = 1.4,
            .fmDecay = 0.06};
}

Buffer buttonClick() {
    Sfx s(0.08);
    s.add({.wave = Wave::Triangle,
           .freq = 1800,
           .freqEnd = 1150,
           .sweepTime = 0.02,
           .duration = 0.012,
           .env = {.attack = 0.0008, .decay = 0.04, .sustain = 0.0, .release = 0.03}},
          0.0);
    // Starts an octave above the first layer (3600 against 1800) and dies sooner, so it sharpens
    // only the very start of the click.
    s.add({.wave = Wave::Sine,
           .freq = 3600,
           .freqEnd = 2500,
           .sweepTime = 0.01,
           .duration = 0.004,
           .env = {.attack = 0.0005, .decay = 0.012, .sustain = 0.0, .release = 0.008},
           .gain = 0.3},
          0.0);
    return s.finish(0.5f);
}

// A quick upward sweep, then a small ping. The sweep takes 0.08 s but the hold is 0.07 s, so the
// last of the rise is heard in the release.
Buffer popUp() {
    Sfx s(0.3);
    s.add({.wave = Wave::Sine,
           .freq = 380,
           .freqEnd = 1150,
           .sweepTime = 0.08,
           .duration = 0.07,
           .env = {.attack = 0.003, .decay = 0.2, .sustain = 0.6, .release = 0.05},
           .gain = 0.9},
          0.0);
    // The same sweep an octave up at both ends (760 to 2300 over 380 to 1150). Change the two
    // together or the layers drift out of tune.
    s.add({.wave = Wave::Triangle,
           .freq = 760,
           .freqEnd = 2300,
           .sweepTime = 0.08,
           .duration = 0.07,
           .env = {.attack = 0.003, .decay = 0.2, .sustain = 0.6, .release = 0.05},
           .gain = 0.2},
          0.0);
    // Enters at 0.085 s, just after the sweeps have arrived at 0.08 s.
    s.add({.wave = Wave::Sine,
           .freq = 1560,
           .duration = 0.02,
           .env = {.attack = 0.001, .decay = 0.14, .sustain = 0.0, .release = 0.12},
           .gain = 0.55,
           .fmRatio = 2.0,
           .fmIndex = 1.0,
           .fmDecay = 0.04},
          0.085);
    return s.finish(0.6f);
}

Buffer coin() {
    Sfx s(0.48);
    // Long decay towards a high sustain: over a hold of 0.07 s the level hardly drops, and the
    // short release cuts the note off for the next one.
    const Adsr first{.attack = 0.001, .decay = 0.5, .sustain = 0.8, .release = 0.01};
    // Sustain is zero, so this note fades all through its hold. It ends at 0.075 + 0.3 + 0.08 =
    // 0.455 s, inside the canvas of 0.48 s.
    const Adsr second{.attack = 0.001, .decay = 0.32, .sustain = 0.0, .release = 0.08};
    s.add({.wave = Wave::Square,
           .freq = hz("B5"),
           .pulseWidth = 0.25,
           .duration = 0.07,
           .env = first,
           .gain = 0.55,
           .lowPass = 7000},
          0.0);
    s.add({.wave = Wave::Sine, .freq = hz("B5"), .duration = 0.07, .env = first, .gain = 0.4}, 0.0);
    // The first note ends at 0.07 + 0.01 = 0.08 s, so starting at 0.075 s overlaps it by 5 ms and
    // leaves no gap between the two.
    s.add({.wave = Wave::Square,
           .freq = hz("E6"),
           .pulseWidth = 0.25,
           .duration = 0.3,
           .env = second,
           .gain = 0.55,
           .lowPass = 7000},
          0.075);
    s.add({.wave = Wave::Sine, .freq = hz("E6"), .duration = 0.3, .env = second, .gain = 0.4}, 0.075);
    return s.finish(0.6f);
}

// Air rushing past: the attack fills more than half of the hold, so the noise swells instead of
// striking, while its band climbs.
Buffer swoosh() {
    Sfx s(0.4);
    s.add({.wave = Wave::Noise,
           .duration = 0.2,
           .env = {.attack = 0.12, .decay = 0.3, .sustain = 0.8, .release = 0.15},
           .bandPass = 450,
           .bandPassEnd = 3200,
           .bandQ = 1.3,
           .seed = 7},
          0.0);
    // A quieter, higher band entering 0.02 s later, with its own seed so that it is not the first
    // layer's noise over again.
    s.add({.wave = Wave::Noise,
           .duration = 0.18,
           .env = {.attack = 0.1, .decay = 0.3, .sustain = 0.7, .release = 0.14},
           .gain = 0.4,
           .bandPass = 1000,
           .bandPassEnd = 6000,
           .bandQ = 2.0,
           .seed = 11},
          0.02);
    return s.finish(0.5f);
}

Buffer enemyHit() {
    Sfx s(0.3);
    s.add({.wave = Wave::Square,
           .freq = 620,
           .freqEnd = 150,
           .sweepTime = 0.14,
           .pulseWidth = 0.5,
           .duration = 0.12,
           .env = {.attack = 0.001, .decay = 0.2, .sustain = 0.4, .release = 0.06},
           .gain = 0.6,
           .lowPass = 2500},
          0.0);
    // A low thump under the falling square; the noise burst after it gives the moment of contact.
    s.add({.wave = Wave::Sine,
           .freq = 180,
           .freqEnd = 60,
           .sweepTime = 0.1,
           .duration = 0.08,
           .env = {.attack = 0.001, .decay = 0.12, .sustain = 0.0, .release = 0.04},
           .gain = 0.8},
          0.0);
    s.add({.wave = Wave::Noise,
           .duration = 0.03,
           .env = {.attack = 0.001, .decay = 0.04, .sustain = 0.0, .release = 0.02},
           .gain = 0.5,
           .bandPass = 1200,
           .bandQ = 0.8,
           .seed = 3},
          0.0);
    return s.finish(0.7f);
}

Buffer playerDead() {
    Sfx s(0.6);
    // Shared by both layers, which also have the same sweep and vibrato. They sound as one voice
    // only while these agree.
    const Adsr env{.attack = 0.004, .decay = 0.3, .sustain = 0.7, .release = 0.1};
    // Falls two octaves in 0.5 s. The hold ends at 0.44 s and the release at 0.54 s, so G3 is
    // reached while the sound is fading.
    s.add({.wave = Wave::Square,
           .freq = hz("G5"),
           .freqEnd = hz("G3"),
           .sweepTime = 0.5,
           .pulseWidth = 0.35,
           .duration = 0.44,
           .env = env,
           .gain = 0.5,
           .vibratoDepth = 0.8,
           .vibratoRate = 11,
           .lowPass = 3000},
          0.0);
    s.add({.wave = Wave::Triangle,
           .freq = hz("G5"),
           .freqEnd = hz("G3"),
           .sweepTime = 0.5,
           .duration = 0.44,
           .env = env,
           .gain = 0.55,
           .vibratoDepth = 0.8,
           .vibratoRate = 11},
          0.0);
    return s.finish(0.65f);
}

Buffer jump() {
    Sfx s(0.22);
    const Adsr env{.attack = 0.002, .decay = 0.15, .sustain = 0.5, .release = 0.08};
    s.add({.wave = Wave::Square,
           .freq = 260,
           .freqEnd = 620,
           .sweepTime = 0.11,
           .pulseWidth = 0.3,
           .duration = 0.1,
           .env = env,
           .gain = 0.6,
           .lowPass = 4500},
          0.0);
    // An octave above the square at both ends of the sweep, and quieter, to brighten it.
    s.add({.wave = Wave::Triangle,
           .freq = 520,
           .freqEnd = 1240,
           .sweepTime = 0.11,
           .duration = 0.1,
           .env = env,
           .gain = 0.25},
          0.0);
    return s.finish(0.55f);
}

// `band` places the scrape of the sole and `thump` the weight below it, which drops to 58 percent
// of its pitch: 140 Hz falls to about 81. `band` is also cast to the noise seed, so it must not be
// negative, and the two feet, at 1100 and 1500, get different noise.
Buffer footStep(double band, double thump) {
    Sfx s(0.09);
    s.add({.wave = Wave::Noise,
           .duration = 0.012,
           .env = {.attack = 0.001, .decay = 0.03, .sustain = 0.0, .release = 0.02},
           .gain = 0.7,
           .bandPass = band,
           .bandQ = 0.9,
           .seed = static_cast<std::uint32_t>(band)},
          0.0);
    s.add({.wave = Wave::Sine,
           .freq = thump,
           .freqEnd = thump * 0.58,
           .sweepTime = 0.04,
           .duration = 0.03,
           .env = {.attack = 0.001, .decay = 0.04, .sustain = 0.0, .release = 0.02},
           .gain = 0.7},
          0.0);
    return s.finish(0.35f);
}

Buffer footStepLeft() {
    return footStep(1100, 140);
}
Buffer footStepRight() {
    return footStep(1500, 165);
}

Buffer brickHit() {
    Sfx s(0.28);
    s.add({.wave = Wave::Square,
           .freq = 330,
           .freqEnd = 220,
           .sweepTime = 0.05,
           .duration = 0.05,
           .env = {.attack = 0.001, .decay = 0.1, .sustain = 0.3, .release = 0.05},
           .gain = 0.6,
           .lowPass = 2200},
          0.0);
    // Stays at 165 Hz, an octave below where the square starts, while the square drops away from
    // it.
    s.add({.wave = Wave::Triangle,
           .freq = 165,
           .duration = 0.09,
           .env = {.attack = 0.001, .decay = 0.15, .sustain = 0.0, .release = 0.05},
           .gain = 0.8},
          0.0);
    s.add({.wave = Wave::Noise,
           .duration = 0.03,
           .env = {.attack = 0.001, .decay = 0.05, .sustain = 0.0, .release = 0.02},
           .gain = 0.5,
           .bandPass = 2600,
           .bandQ = 1.5,
           .seed = 5},
          0.0);
    // Bits of brick tumbling.
    const double crumbs[][2] = {{0.07, 0.3}, {0.12, 0.25}, {0.165, 0.2}};
    // Each pair is a start time and a gain, so the bits get quieter as they fall. The seed is the
    // start in milliseconds, cut to a whole number, so these three bits differ in their noise.
    for (const auto& c : crumbs)
        s.add({.wave = Wave::Noise,
               .duration = 0.008,
               .env = {.attack = 0.001, .decay = 0.02, .sustain = 0.0, .release = 0.012},
               .gain = c[1],
               .bandPass = 3500,
               .bandQ = 2.0,
               .seed = static_cast<std::uint32_t>(c[0] * 1000)},
              c[0]);
    return s.finish(0.65f);
}

Buffer grounded() {
    Sfx s(0.16);
    const Adsr env{.attack = 0.002, .decay = 0.1, .sustain = 0.4, .release = 0.05};
    s.add({.wave = Wave::Triangle,
           .freq = 620,
           .freqEnd = 1240,
           .sweepTime = 0.06,
           .duration = 0.05,
           .env = env,
           .gain = 0.8},
          0.0);
    // Begins at 1240 Hz, where the first layer ends, and keeps an octave above it all the way.
    s.add({.wave = Wave::Sine,
           .freq = 1240,
           .freqEnd = 2480,
           .sweepTime = 0.06,
           .duration = 0.05,
           .env = env,
           .gain = 0.2},
          0.0);
    return s.finish(0.5f);
}

Buffer specialJump() {
    Sfx s(0.55);
    const Adsr env{.attack = 0.003, .decay = 0.3, .sustain = 0.6, .release = 0.15};
    s.add({.wave = Wave::Square,
           .freq = 220,
           .freqEnd = 880,
           .sweepTime = 0.22,
           .pulseWidth = 0.25,
           .duration = 0.22,
           .env = env,
           .gain = 0.45,
           .vibratoDepth = 0.5,
           .vibratoRate = 14,
           .lowPass = 4000},
          0.0);
    // An octave above the square throughout, but without its vibrato, so the rise keeps one steady
    // line.
    s.add({.wave = Wave::Sine,
           .freq = 440,
           .freqEnd = 1760,
           .sweepTime = 0.22,
           .duration = 0.22,
           .env = env,
           .gain = 0.35},
          0.0);
    const char* sparkle[] = {"C6", "E6", "G6", "C7"};
    // Bells start at 0.10, 0.16, 0.22 and 0.28 s: the first two sound over the rise, the third as
    // it tops out at 0.22 s.
    for (int i = 0; i < 4; ++i)
        s.add(bell(hz(sparkle[i]), 0.2, 0.35), 0.1 + 0.06 * i);
    return s.finish(0.65f);
}

Buffer star() {
    Sfx s(0.58);
    const char* notes[] = {"E6", "G#6", "B6", "E7"};
    // Four bells climb a major chord 0.06 s apart, each still ringing when the next one starts.
    for (int i = 0; i < 4; ++i)
        s.add(bell(hz(notes[i]), 0.3, 0.5), 0.06 * i);
    s.add({.wave = Wave::Noise,
           .duration = 0.15,
           .env = {.attack = 0.05, .decay = 0.3, .sustain = 0.3, .release = 0.15},
           .gain = 0.08,
           .bandPass = 9000,
           .bandQ = 2.0,
           .seed = 9},
          0.05);
    // After the last add, so the shimmer echoes along with the bells. The last bell starts at 0.18
    // s and its first repeat at 0.27 s, well inside 0.58 s.
    s.echo(0.09, 0.3f, 0.3f);
    return s.finish(0.65f);
}

Buffer threeStars() {
    Sfx s(1.8);
    // One chime per star, each higher, then a sparkle run over a warm chord.
    const char* chimes[][2] = {{"C6", "G6"}, {"E6", "B6"}, {"G6", "D7"}};
    // Chimes fall at 0, 0.35 and 0.70 s, which makes 1.05 s the next beat: the run and the chord
    // below start there. Changing the spacing means moving them too.
    for (int i = 0; i < 3; ++i) {
        s.add(bell(hz(chimes[i][0]), 0.45, 0.55), 0.35 * i);
        // A softer bell a fifth higher, 10 ms late, so that it colours the chime without blurring
        // its strike.
        s.add(bell(hz(chimes[i][1]), 0.35, 0.2), 0.35 * i + 0.01);
    }
    const char* run[] = {"C7", "E7", "G7", "E7", "G7"};
    for (int i = 0; i < 5; ++i)
        s.add(bell(hz(run[i]), 0.25, 0.22), 1.05 + 0.05 * i);
    for (const char* n : {"C5", "E5", "G5", "C6"})
        s.add({.wave = Wave::Triangle,
               .freq = hz(n),
               .duration = 0.2,
               .env = {.attack = 0.01, .decay = 0.5, .sustain = 0.3, .release = 0.4},
               .gain = 0.18},
              1.05);
    // The chord ends at 1.05 + 0.2 + 0.4 = 1.65 s, so its first repeat, 0.12 s later, still fits
    // in 1.8 s.
    s.echo(0.12, 0.3f, 0.3f);
    return s.finish(0.75f);
}

Buffer levelEnd() {
    Sfx s(1.9);
    // A short brass fanfare: saw and pulse through a low-pass.
    auto brass = [&](const char* note, double at, double held, double gain) {
        const Adsr env{.attack = 0.01, .decay = 0.2, .sustain = 0.7, .release = 0.1};
        // Vibrato only on long notes: the closing ones, held 0.8 s, get it, while those of 0.08
        // and 0.22 s stay straight.
        const double vib = held > 0.5 ? 0.25 : 0.0;
        s.add({.wave = Wave::Saw,
               .freq = hz(note),
               .duration = held,
               .env = env,
               .gain = gain * 0.5,
               .vibratoDepth = vib,
               .vibratoRate = 5.5,
               .vibratoDelay = 0.2,
               .lowPass = 2600},
              at);
        // Same pitch, envelope and vibrato as the saw, so the two fuse into one instrument. A gain
        // of 1.0 gives 0.5 of saw and 0.35 of pulse.
        s.add({.wave = Wave::Square,
               .freq = hz(note),
               .pulseWidth = 0.3,
               .duration = held,
               .env = env,
               .gain = gain * 0.35,
               .vibratoDepth = vib,
               .vibratoRate = 5.5,
               .vibratoDelay = 0.2,
               .lowPass = 3200},
              at);
    };
    // The short notes are held 0.08 s and released over 0.1 s, so each still sounds when the next
    // begins 0.1 s later.
    brass("G5", 0.0, 0.08, 0.8);
    brass("C6", 0.1, 0.08, 0.8);
    brass("E6", 0.2, 0.08, 0.8);
    brass("G6", 0.3, 0.22, 0.9);
    brass("E6", 0.58, 0.08, 0.8);
    // The last three calls start together as a chord; the top note is more than twice as loud as
    // the two under it, so the melody stays on top.
    brass("G6", 0.7, 0.8, 1.0);
    brass("E6", 0.7, 0.8, 0.45);
    brass("C6", 0.7, 0.8, 0.45);
    const Adsr bassEnv{.attack = 0.005, .decay = 0.3, .sustain = 0.5, .release = 0.15};
    // The bass enters with the first note, the first long one at 0.3 s and the closing chord at
    // 0.7 s; move it with the melody.
    s.add({.wave = Wave::Triangle, .freq = hz("C4"), .duration = 0.25, .env = bassEnv, .gain = 0.7}, 0.0);
    s.add({.wave = Wave::Triangle, .freq = hz("G3"), .duration = 0.25, .env = bassEnv, .gain = 0.7}, 0.3);
    s.add({.wave = Wave::Triangle, .freq = hz("C4"), .duration = 0.8, .env = bassEnv, .gain = 0.7}, 0.7);
    s.add({.wave = Wave::Noise,
           .duration = 0.05,
           .env = {.attack = 0.002, .decay = 0.8, .sustain = 0.0, .release = 0.3},
           .gain = 0.16,
           .bandPass = 7000,
           .bandQ = 0.7,
           .seed = 13},
          0.7);
    // The chord ends at 0.7 + 0.8 + 0.1 = 1.6 s. Repeats 0.15 s apart end at 1.75 and 1.9 s, so
    // two of them fit the canvas.
    s.echo(0.15, 0.25f, 0.25f);
    return s.finish(0.8f);
}

Buffer coinArrow() {
    Sfx s(0.5);
    // The machine winds up ("ka-chunk")...
    s.add({.wave = Wave::Noise,
           .duration = 0.03,
           .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.0, .release = 0.03},
           .gain = 0.7,
           .bandPass = 500,
           .bandQ = 0.8,
           .seed = 17},
          0.0);
    s.add({.wave = Wave::Sine,
           .freq = 130,
           .freqEnd = 60,
           .sweepTime = 0.05,
           .duration = 0.05,
           .env = {.attack = 0.001, .decay = 0.08, .sustain = 0.0, .release = 0.03},
           .gain = 0.8},
          0.0);
    // The second half of the "ka-chunk", 0.06 s after the first and in a higher band, so the two
    // are heard apart.
    s.add({.wave = Wave::Noise,
           .duration = 0.01,
           .env = {.attack = 0.001, .decay = 0.03, .sustain = 0.0, .release = 0.015},
           .gain = 0.5,
           .bandPass = 2200,
           .bandQ = 1.5,
           .seed = 19},
          0.06);
    // ...and the coins fly out, each a little higher.
    const char* notes[] = {"B5", "D6", "E6", "G6", "B6"};
    const Adsr env{.attack = 0.001, .decay = 0.08, .sustain = 0.2, .release = 0.04};
    for (int i = 0; i < 5; ++i) {
        // Coins leave at 0.12, 0.18, 0.24, 0.30 and 0.36 s. The last is over at 0.36 + 0.03 + 0.04
        // = 0.43 s, before the canvas ends at 0.5 s.
        const double at = 0.12 + 0.06 * i;
        s.add({.wave = Wave::Square,
               .freq = hz(notes[i]),
               .pulseWidth = 0.25,
               .duration = 0.03,
               .env = env,
               .gain = 0.35,
               .lowPass = 6000},
              at);
        s.add({.wave = Wave::Sine, .freq = hz(notes[i]), .duration = 0.03, .env = env, .gain = 0.2}, at);
    }
    return s.finish(0.6f);
}

} // namespace

// The effect functions are local to this source, so a new one can be reached only once it has a
// row here.
const std::vector<Effect>& effects() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows hold the functions themselves, not their results: nothing is synthesised until a
    // caller runs one.
    static const std::vector<Effect> all = {
        {"button_click", buttonClick},
        {"pop_up", popUp},
        {"coin", coin},
        {"swoosh", swoosh},
        {"enemy_hit", enemyHit},
        {"player_dead", playerDead},
        {"jump", jump},
        {"foot_step_left", footStepLeft},
        {"foot_step_right", footStepRight},
        {"brick_hit", brickHit},
        {"grounded", grounded},
        {"special_jump", specialJump},
        {"star", star},
        {"three_stars", threeStars},
        {"level_end", levelEnd},
        {"coin_arrow", coinArrow},
    };
    return all;
}

} // namespace sound
