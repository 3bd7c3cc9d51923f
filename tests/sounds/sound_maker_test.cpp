// Unit tests of the sound maker: note names, the pattern language, seamless loops, WAV output.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pattern.hpp"
#include "song.hpp"
#include "wav_file.hpp"

namespace sound {
namespace {

// Octaves count so that C4 is 60, which makes a name's number 12 * (octave + 1) plus its semitone:
// Bb3 is 48 + 10 = 58 and B9 is 120 + 11 = 131, past MIDI's own top of 127 and still accepted. A
// lower-case letter is fine. A missing or two-digit octave, trailing text or an empty name gives
// -1.
TEST(NoteName, ParsesNamesAndRejectsJunk) {
    const struct {
        const char* text;
        int midi;
    } cases[] = {
        {"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"C0", 12},  {"B9", 131}, {"b4", 71},
        {"H4", -1}, {"C", -1},  {"C#", -1},  {"C10", -1}, {"C4x", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNoteName(c.text), c.midi) << c.text;
    EXPECT_NEAR(midiToHz(69), 440.0, 1e-9);
    // Twelve semitones above A4 is one octave, so the frequency doubles.
    EXPECT_NEAR(midiToHz(81), 880.0, 1e-9);
}

// One note as the parser should report it, with step and length counted in steps; slideFrom is -1
// when there is no note directly before it to glide from.
struct Expected {
    int step, length, midi, slideFrom;
};

TEST(Pattern, TurnsStepsIntoNotes) {
    const struct {
        const char* notes;
        int steps;
        std::vector<Expected> events;
    } cases[] = {
        {"C4 - - . E4 . . .", 8, {{0, 3, 60, -1}, {4, 1, 64, -1}}},
        {"C4+E4 - . . | G4 . . .", 8, {{0, 2, 60, -1}, {0, 2, 64, -1}, {4, 1, 67, -1}}},
        // A note straight after another remembers it (for glides); after a rest it does not.
        {"C4 D4 . E4", 4, {{0, 1, 60, -1}, {1, 1, 62, 60}, {3, 1, 64, -1}}},
        // Leading ties hold the last note over the loop point.
        {"- . C4 . | . . G4 -", 8, {{2, 1, 60, -1}, {6, 3, 67, -1}}},
    };
    // The 4 is the bar length in steps, and the empty drum list makes this a track of notes. In
    // the last case G4 starts at step 6 and holds through step 7, and the tie at step 0 adds a
    // third step, so step + length is 9 in a track of 8: a length may run past the end.
    for (const auto& c : cases) {
        const TrackEvents t = parseTrack({{"p", c.notes}}, "p", 4, "", "test");
        EXPECT_EQ(t.steps, c.steps) << c.notes;
        // Stops here on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(t.events.size(), c.events.size()) << c.notes;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(t.events[i].step, c.events[i].step) << c.notes << " #" << i;
            EXPECT_EQ(t.events[i].length, c.events[i].length) << c.notes << " #" << i;
            EXPECT_EQ(t.events[i].midi, c.events[i].midi) << c.notes << " #" << i;
            EXPECT_EQ(t.events[i].slideFrom, c.events[i].slideFrom) << c.notes << " #" << i;
        }
    }
}

TEST(Pattern, DrumLettersAndAccents) {
    // The order plays the four-step phrase twice, giving 8 steps and three hits each time. The
    // capital S is the same drum as s, only louder, and the last hit falls on step 4 + 2 = 6.
    const TrackEvents t = parseTrack({{"p", "k+h . S ."}}, "p p", 4, "khs", "test");
    EXPECT_EQ(t.steps, 8);
    ASSERT_EQ(t.events.size(), 6u);
    EXPECT_EQ(t.events[0].drum, 'k');
    EXPECT_EQ(t.events[1].drum, 'h');
    EXPECT_EQ(t.events[2].drum, 's');
    EXPECT_GT(t.events[2].velocity, t.events[0].velocity);
    EXPECT_EQ(t.events[5].step, 6);
}

TEST(Pattern, MistakesAreReportedWithWhere) {
    const struct {
        const char* notes;
        const char* order;
        const char* drums;
        const char* message;
    } cases[] = {
        {"C4 . .", "p", "", "does not end on a bar line"},
        {"C4 . . | . . . . .", "p", "", "bar 1: bar has 3 steps"},
        {"X4 . . .", "p", "", "not a note: \"X4\""},
        {"C4 . - .", "p", "", "'-' with no note sounding"},
        {". - C4 - - - - -", "p", "", "'-' with no note sounding"},
        {". - C4 - . . . .", "p", "", "'-' with no note sounding"},
        {"- . . .", "p", "", "no note is sounding at its end"},
        {"C4 . . .", "q", "", "phrase \"q\": no phrase of that name"},
        {"k . x .", "p", "ks", "unknown drum \"x\""},
        {"k - . .", "p", "ks", "'-' in a drum track"},
    };
    // Each message has to carry both the caller's label for the track and the particular mistake.
    // A tie after a leading rest is refused even when a note sounds at the loop's end, since the
    // rest has already cut it off.
    for (const auto& c : cases) {
        try {
            parseTrack({{"p", c.notes}}, c.order, 4, c.drums, "song, track \"t\"");
            ADD_FAILURE() << c.notes << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("song, track \"t\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// A bar whose last note rings on past the end of the bar.
Song ringingSong(const char* order, double echo, double reverb) {
    Song s{.name = "ring", .bpm = 120, .loudness = -24.0, .peak = 0.8f};
    const Instrument bell{
        .layers = {{.wave = Wave::Sine,
                    .env = {.attack = 0.001, .decay = 1.0, .sustain = 0.0, .release = 0.5}}},
        .gate = 1.0,
        .echo = echo,
        .reverb = reverb};
    // The only note sits on the last of 16 steps. A step lasts about 0.125 s and the decay alone
    // is 1 s, so nearly all of the sound falls beyond the bar.
    s.tracks.push_back({.name = "bell",
                        .instrument = bell,
                        .phrases = {{"p", ". . . . . . . . . . . . . . . A4"}},
                        .order = order});
    return s;
}

TEST(Song, LoopSoundsAsIfItHadBeenPlayingForever) {
    // A one-bar loop must equal either bar of the same bar played twice: the tails of the note,
    // the echo and the reverb that run past the end have to come round to the start.
    const struct { double echo, reverb; } cases[] = {{0.0, 0.0}, {0.5, 0.0}, {0.0, 0.8}};
    // Dry, echo and reverb run separately, so a failure names the tail that did not wrap.
    for (const auto& c : cases) {
        const Song once = ringingSong("p", c.echo, c.reverb);
        const Buffer one = renderSong(once);
        const Buffer two = renderSong(ringingSong("p p", c.echo, c.reverb));
        ASSERT_EQ(one.size(), stepSamples(once) * 16);
        // The comparison below reads two at one.size() + i, so the exact double length must hold
        // first.
        ASSERT_EQ(two.size(), 2 * one.size());
        float worst = 0;
        for (std::size_t i = 0; i < one.size(); ++i)
            worst = std::max({worst, std::abs(one[i] - two[i]), std::abs(one[i] - two[one.size() + i])});
        EXPECT_LT(worst, 2e-3f) << "echo " << c.echo << ", reverb " << c.reverb;
        EXPECT_LT(peakOf(one), 0.8f);
        // The song's loudness is an RMS level in decibels relative to full scale 1.0, met here
        // within half a decibel.
        EXPECT_NEAR(20.0 * std::log10(rmsOf(one)), -24.0, 0.5);
    }
    EXPECT_EQ(stepSamples(ringingSong("p", 0, 0)), 5513u); // 44100 * 60 / 120 / 4 = 5512.5, rounded
}

TEST(Song, TracksOfDifferentLengthsAreRejected) {
    Song s = ringingSong("p", 0.0, 0.0);
    // A copy, so the first track keeps its 16 steps while this one has 32; the mismatch throws
    // instead of the shorter track being repeated.
    Track longer = s.tracks.front();
    longer.name = "longer";
    longer.order = "p p";
    s.tracks.push_back(longer);
    EXPECT_THROW(renderSong(s), std::runtime_error);
}

TEST(Wav, WritesPcm16MonoWithClamping) {
    const auto path = std::filesystem::temp_directory_path() / "sound_maker_test.wav";
    writeWav(path, {0.0f, 0.5f, -1.0f, 2.0f});
    std::ifstream f(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(f), {}};
    // Removed before the first assertion, which could otherwise leave the test early with the file
    // still on disk.
    std::filesystem::remove(path);
    ASSERT_EQ(b.size(), 44u + 8u);
    // WAV numbers are little-endian: the low byte comes first.
    auto u16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);      // PCM
    EXPECT_EQ(u16(22), 1);      // mono
    EXPECT_EQ(u32(24), 44100u); // rate
    EXPECT_EQ(u16(34), 16);     // bits
    EXPECT_EQ(u32(40), 8u);     // data bytes
    // Full scale is 32767 on both sides, so -1.0 gives -32767, not -32768. 0.5 gives 16383.5,
    // rounded to 16384, and 2.0 is clamped to 32767 instead of wrapping round.
    const std::int16_t samples[] = {0, 16384, -32767, 32767};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), samples[i]) << i;
}

} // namespace
} // namespace sound
