/*
 * Mixes one note into a caller's sample buffer. The envelope fixes the length, then each block
 * passes through pitch slide, vibrato, optional FM, oscillator, band-pass, low-pass and a gain
 * ramp. Phase, filter and slide state is local to the call and carries over between blocks, so
 * blocks must run in order.
 */
#include "tone.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filters.hpp"

namespace sound {

namespace {

// Notes are rendered in blocks: each stage (envelope, pitch, oscillator, filters) runs over a
// block at a time, which keeps the inner loops small. The envelope is exact at block edges and
// straight in between (0.7 ms), and sliding filters move once a block: both far too fine to hear.
constexpr std::size_t kBlock = 32;

} // namespace

std::size_t toneLength(const Tone& tone) {
    // Builds the envelope from the same inputs as renderTone, so both agree on the length.
    return Envelope(tone.env, tone.duration).length();
}

void renderTone(std::vector<float>& out, std::size_t start, const Tone& tone) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (start >= out.size())
        return;
    const Envelope env(tone.env, tone.duration);
    const std::size_t n = std::min(env.length(), out.size() - start);
    float* dst = out.data() + start;

    Oscillator osc(tone.wave, tone.pulseWidth, tone.seed);
    Oscillator modulator(Wave::Sine);
    const bool fm = tone.fmRatio > 0.0 && tone.fmIndex > 0.0;
    // Radians become cycles, the unit of the oscillator's phase offset.
    double fmIndex = tone.fmIndex / (2.0 * std::numbers::pi);
    // Per-sample factor that shrinks the index to 1/e after fmDecay seconds; the floor avoids
    // dividing by zero.
    const double fmFactor = std::exp(-1.0 / (std::max(tone.fmDecay, 0.001) * kSampleRate));

    // Exponential pitch slide as a per-sample ratio.
    double freq = tone.freq;
    std::size_t sweepSamples = 0;
    double sweepStep = 1.0;
    if (tone.freqEnd > 0.0 && tone.freqEnd != tone.freq) {
        const double t = tone.sweepTime > 0.0 ? tone.sweepTime : tone.duration;
        sweepSamples = std::max<std::size_t>(1, static_cast<std::size_t>(t * kSampleRate));
        // Going from 440 to 880 Hz in 0.5 s takes 22050 steps of 2^(1/22050). The minimum of one
        // sample keeps the exponent finite.
        sweepStep = std::pow(tone.freqEnd / tone.freq, 1.0 / static_cast<double>(sweepSamples));
    }

    // Vibrato: depth in octaves, faded in over 0.15 s after its delay.
    const double vibOctaves = tone.vibratoDepth / 12.0;
    const std::size_t vibStart = static_cast<std::size_t>(tone.vibratoDelay * kSampleRate);
    const double vibFadeStep = 1.0 / (0.15 * kSampleRate);
    const double vibStep = tone.vibratoRate / kSampleRate;
    double vibFade = 0.0;
    double vibPhase = 0.0;

    const double length = static_cast<double>(env.length());
    OnePoleLowPass lp;
    const bool useLp = tone.lowPass > 0.0;
    const bool lpSlides = useLp && tone.lowPassEnd > 0.0;
    if (useLp)
        lp.setCutoff(tone.lowPass);
    StateVariableFilter bp;
    const bool useBp = tone.bandPass > 0.0;
    const bool bpSlides = useBp && tone.bandPassEnd > 0.0;
    if (useBp)
        bp.set(tone.bandPass, tone.bandQ);

    double pitch[kBlock];
    double phaseOffset[kBlock];
    float s[kBlock];
    // Without slide or vibrato nothing writes this array again, so it must be filled here.
    std::fill(std::begin(pitch), std::end(pitch), freq);
    double levelFrom = env.levelAt(0) * tone.gain;
    for (std::size_t base = 0; base < n; base += kBlock) {
        const std::size_t m = std::min(kBlock, n - base);
        const bool last = env.silentAt(base + m);
        // The closing block ramps to exactly zero, so the note ends without a step.
        const double levelTo = last ? 0.0 : env.levelAt(base + m) * tone.gain;

        if (base < sweepSamples)
            for (std::size_t k = 0; k < m; ++k) {
                if (base + k < sweepSamples)
                    freq *= sweepStep;
                pitch[k] = freq;
            }
        if (vibOctaves != 0.0 && base + m > vibStart) {
            for (std::size_t k = 0; k < m; ++k) {
                if (base + k < vibStart)
                    continue;
                vibFade = std::min(1.0, vibFade + vibFadeStep);
                vibPhase += vibStep;
                // 2^x for the small x of a vibrato, without a pow per sample.
                const double x = vibOctaves * vibFade * sineCycles(vibPhase) * std::numbers::ln2;
                // Starts from freq because pitch[k] may still hold the previous block's vibrato.
                // One semitone up gives x = 0.0578 and a factor of about 1.0594.
                pitch[k] = freq * (1.0 + x + 0.5 * x * x);
            }
        }
        if (fm) {
            for (std::size_t k = 0; k < m; ++k) {
                phaseOffset[k] = fmIndex * modulator.next(pitch[k] * tone.fmRatio);
                fmIndex *= fmFactor;
            }
        }
        osc.render(s, pitch, fm ? phaseOffset : nullptr, m);

        if (useBp) {
            if (bpSlides)
                bp.set(tone.bandPass * std::pow(tone.bandPassEnd / tone.bandPass, base / length), tone.bandQ);
            for (std::size_t k = 0; k < m; ++k)
                s[k] = bp.bandPass(s[k]);
        }
        if (useLp) {
            // Geometric slide over the whole note, release included: from 4000 to 1000 Hz, the
            // halfway cutoff is 2000.
            if (lpSlides)
                lp.setCutoff(tone.lowPass * std::pow(tone.lowPassEnd / tone.lowPass, base / length));
            for (std::size_t k = 0; k < m; ++k)
                s[k] = lp.process(s[k]);
        }
        const float l0 = static_cast<float>(levelFrom);
        const float dl = static_cast<float>((levelTo - levelFrom) / static_cast<double>(m));
        // Using k + 1 lands the last sample on levelTo, where the next block's ramp begins, so no
        // level repeats at the edge.
        for (std::size_t k = 0; k < m; ++k)
            dst[base + k] += s[k] * (l0 + dl * static_cast<float>(k + 1));
        levelFrom = levelTo;
        if (last)
            break;
    }
}

} // namespace sound
