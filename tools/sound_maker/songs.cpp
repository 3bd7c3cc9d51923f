/*
 * Builds six looping pieces of music as plain data. Each song function sets tempo and effects,
 * takes a copy of the shared drum kit, describes its instruments, then appends tracks whose
 * `order` strings play named phrases one after another. In the phrase text a note or chord starts
 * a sound, "-" holds it for another step, "." is a rest and "|" marks a bar line. The tracks of
 * one song all add up to the same number of bars, so lengthening one `order` means lengthening the
 * rest. Songs share helpers but no state, so they can be built in any order.
 */
#include "songs.hpp"

namespace sound {

namespace {

// ---- the drum kit, shared by every song (each song sets its own track levels) ----

std::vector<DrumHit> kit() {
    // Shared by the noise in the rim and the closed hat. With a `duration` of 0.01 s and a release
    // of 0.02 s those hits end after about 0.03 s, before the 0.035 s decay has run its course,
    // which keeps them to a tick. Lengthening `snap` changes both sounds in every song that uses
    // them.
    const Adsr snap{.attack = 0.0008, .decay = 0.035, .sustain = 0.0, .release = 0.02};
    return {
        {'k', // kick: a sine dropping fast, plus a knock and a click that small speakers can play
         {{.wave = Wave::Sine,
           .freq = 190,
           .freqEnd = 58,
           .sweepTime = 0.05,
           .duration = 0.08,
           .env = {.attack = 0.001, .decay = 0.16, .sustain = 0.0, .release = 0.06},
           .gain = 0.8},
          {.wave = Wave::Triangle,
           .freq = 380,
           .freqEnd = 160,
           .sweepTime = 0.02,
           .duration = 0.015,
           .env = {.attack = 0.0008, .decay = 0.03, .sustain = 0.0, .release = 0.015},
           .gain = 0.25},
          {.wave = Wave::Noise,
           .duration = 0.004,
           .env = {.attack = 0.0008, .decay = 0.01, .sustain = 0.0, .release = 0.006},
           .gain = 0.25,
           .bandPass = 3000,
           .bandQ = 0.7}}},
        {'s', // snare: a band of noise over a short tom tone
         {{.wave = Wave::Noise,
           .duration = 0.05,
           .env = {.attack = 0.001, .decay = 0.14, .sustain = 0.0, .release = 0.06},
           .gain = 0.55,
           .bandPass = 1900,
           .bandQ = 0.7},
          {.wave = Wave::Triangle,
           .freq = 210,
           .freqEnd = 170,
           .sweepTime = 0.04,
           .duration = 0.04,
           .env = {.attack = 0.001, .decay = 0.07, .sustain = 0.0, .release = 0.03},
           .gain = 0.45}}},
        {'r', // rim: a woody knock
         {{.wave = Wave::Triangle,
           .freq = 880,
           .duration = 0.01,
           .env = {.attack = 0.0008, .decay = 0.03, .sustain = 0.0, .release = 0.02},
           .gain = 0.4},
          {.wave = Wave::Noise, .duration = 0.01, .env = snap, .gain = 0.3, .bandPass = 2500, .bandQ = 2.0}}},
        {'h', // closed hat
         {{.wave = Wave::Noise, .duration = 0.01, .env = snap, .gain = 0.8, .bandPass = 8500, .bandQ = 1.0}}},
        {'o', // open hat
         {{.wave = Wave::Noise,
           .duration = 0.08,
           .env = {.attack = 0.001, .decay = 0.25, .sustain = 0.0, .release = 0.1},
           .gain = 0.5,
           .bandPass = 8000,
           .bandQ = 0.8}}},
        {'j', // sleigh bells: narrow bands of noise, one ringing a little longer
         {{.wave = Wave::Noise,
           .duration = 0.03,
           .env = {.attack = 0.002, .decay = 0.09, .sustain = 0.0, .release = 0.05},
           .gain = 0.35,
           .bandPass = 6500,
           .bandQ = 4.0},
          {.wave = Wave::Noise,
           .duration = 0.03,
           .env = {.attack = 0.002, .decay = 0.14, .sustain = 0.0, .release = 0.06},
           .gain = 0.2,
           .bandPass = 9200,
           .bandQ = 5.0,
           .seed = 3}}},
        {'t', // tom
         {{.wave = Wave::Sine,
           .freq = 240,
           .freqEnd = 150,
           .sweepTime = 0.1,
           .duration = 0.1,
           .env = {.attack = 0.001, .decay = 0.22, .sustain = 0.0, .release = 0.06},
           .gain = 0.8}}},
    };
}

// Wraps percussion phrases in a Track so that the songs only state what differs. The text
// arguments are taken by value and moved on, so callers can pass literals or temporaries. `reverb`
// comes last with a default of 0.1; the quieter songs pass 0.2 and winter 0.3.
Track drums(std::string name, double gain, std::vector<Phrase> phrases, std::string order,
            double reverb = 0.1) {
    // Only `gain` and `reverb` are filled in: a drum track takes its tones from the song's kit, so
    // `layers` stays empty, and `echo` keeps its default of 0 so that drum hits send nothing to
    // the echo. `drums` must be true for the phrase letters to be read as hits and not as notes.
    return {.name = std::move(name),
            .instrument = {.gain = gain, .reverb = reverb},
            .phrases = std::move(phrases),
            .order = std::move(order),
            .drums = true};
}

// A bar of sixteen steps with `chord` struck on the second half of every beat.
std::string offbeats(const std::string& chord) {
    // The chord lands on steps 3, 7, 11 and 15 of 16: two rests, then a chord and three rests
    // three times over, then a chord and one rest, 2 + 4 + 4 + 4 + 2 = 16. `chord` must be a
    // single token such as "B3+D4+G4", with no spaces, or the bar grows too long. It suits only
    // songs with four beats of four steps.
    return ". . " + chord + " . . . " + chord + " . . . " + chord + " . . . " + chord + " .";
}

// ---- spring: G major, light and bouncy ----

Song spring() {
    // At 140 beats a minute and four steps a beat, a step lasts 60 / 140 / 4 = 0.107 s. The tracks
    // below each fill 16 bars, so the loop is 256 steps, about 27.4 s. Fields not named here keep
    // the defaults in Song, such as 4/4 time and no swing.
    Song s{.name = "music_spring", .bpm = 140, .echoSteps = 3, .echoFeedback = 0.28f};
    // The song holds its own copy of the kit, so a hit could be altered here without touching the
    // other songs. It has to be set for the drum tracks below, whose letters are looked up in it.
    s.kit = kit();
    // The triangle at `freq` 2.0 adds a faint octave above the pulse. A gate of 0.7 keeps quick
    // notes apart: a one-step note is held for 0.107 * 0.7 = 0.075 s before its release. There is
    // no `glide`, so neighbouring notes start cleanly on their own pitch.
    const Instrument lead{
        .layers = {{.wave = Wave::Square,
                    .pulseWidth = 0.25,
                    .env = {.attack = 0.003, .decay = 0.25, .sustain = 0.45, .release = 0.06},
                    .gain = 0.5,
                    .vibratoDepth = 0.15,
                    .vibratoDelay = 0.15,
                    .lowPass = 5000},
                   {.wave = Wave::Triangle,
                    .freq = 2.0,
                    .env = {.attack = 0.003, .decay = 0.15, .sustain = 0.2, .release = 0.05},
                    .gain = 0.15}},
        .gain = 0.55,
        .gate = 0.7,
        .echo = 0.25,
        .reverb = 0.15};
    // The filtered square gives the bass its edge and the triangle, with the higher sustain,
    // carries the body of the note. Neither `echo` nor `reverb` is set, so the low end stays dry
    // and doesn't blur the bars into each other.
    const Instrument bass{
        .layers = {{.wave = Wave::Square,
                    .env = {.attack = 0.002, .decay = 0.18, .sustain = 0.3, .release = 0.05},
                    .gain = 0.6,
                    .lowPass = 900},
                   {.wave = Wave::Triangle,
                    .env = {.attack = 0.002, .decay = 0.25, .sustain = 0.5, .release = 0.05},
                    .gain = 0.6}},
        .gain = 0.45,
        .gate = 0.8};
    // Zero sustain makes the decay, not the gate, shape the chord. Attack and decay of the
    // triangle take 0.122 s and a one-step chord is held for 0.107 s, so it has nearly died away
    // when the release begins, and a longer written note would hardly sound longer.
    const Instrument stabs{
        .layers = {{.wave = Wave::Triangle,
                    .env = {.attack = 0.002, .decay = 0.12, .sustain = 0.0, .release = 0.05}},
                   {.wave = Wave::Square,
                    .pulseWidth = 0.4,
                    .env = {.attack = 0.002, .decay = 0.1, .sustain = 0.0, .release = 0.05},
                    .gain = 0.3,
                    .lowPass = 2500}},
        .gain = 0.25,
        .gate = 1.0,
        .reverb = 0.2};

    // Bars 2 and 3 of the tune, common to "a" and "a2", so an edit here changes both. The adjacent
    // literals join into one string that ends in a bar line, ready for the fourth bar to be
    // appended.
    const std::string bars23 = "E5 . G5 . B5 - A5 - G5 - E5 - D5 - . . |"
                               "C5 . E5 . G5 . C6 - - . B5 . A5 . G5 . |";
    // Holds just 15 steps: the first step is left for the caller, who puts "-" or "G5" in front of
    // it. The leading space keeps that token apart from the rest that follows.
    const std::string bar1 = " . B5 . D6 - - . B5 . A5 . G5 - . . |";
    // "c" ends with G5 on its very last step and "a" opens with "-", so the note rings across the
    // seam. That works only because "a" comes first in the order and "c" last. "a2" follows the
    // rests at the end of "a", where there is nothing to hold, so it strikes G5 itself. Four
    // phrases of four bars make up the 16 bars.
    s.tracks.push_back({.name = "lead",
                        .instrument = lead,
                        // The tune's last note comes a step early and is held over the loop point.
                        .phrases = {{"a", "-" + bar1 + bars23 + "A5 - - . F#5 . D5 . E5 . F#5 . A5 - . ."},
                                    {"a2", "G5" + bar1 + bars23 + "D6 - - . C6 . A5 . F#5 - A5 - D6 - . ."},
                                    {"b", "E6 - - - D6 - C6 - G5 - - - E5 - G5 - |"
                                          "F#5 - - - A5 - D6 - C6 - - - A5 - F#5 - |"
                                          "D6 - - - B5 - F#5 - D5 - - - F#5 - B5 - |"
                                          "G5 - - . F#5 . G5 . B5 - - . E6 - D6 -"},
                                    {"c", "C6 . C6 . B5 . C6 - - . G5 . E5 . G5 . |"
                                          "D6 . D6 . E6 . F#6 - - . E6 . D6 . A5 . |"
                                          "G6 - - - D6 - B5 - G5 - - . A5 . B5 . |"
                                          "A5 - - . F#5 . E5 . D5 - E5 - F#5 - . G5"}},
                        .order = "a a2 b c"});
    // One name per bar, 16 in all, and each must match a phrase name in the track that uses it.
    // Only the stabs read this string; the bass spells out the same progression in its own order,
    // so a chord change has to be made in both places.
    const std::string chords = "g em c d g em c d c d bm em c d g d";
    // "start" and "turn" stand in for the first "g" and the last "d". "turn" walks down from D3
    // and reaches G2 on its last step, together with the lead's early G5, and "start" opens with
    // two holds that carry it over the seam. Played anywhere else, "start" would prolong whatever
    // note came before it.
    s.tracks.push_back({.name = "bass",
                        .instrument = bass,
                        .phrases = {{"g", "G2 - . . . . G3 . D3 - . . . . G3 ."},
                                    {"em", "E2 - . . . . E3 . B2 - . . . . E3 ."},
                                    {"c", "C3 - . . . . C4 . G3 - . . . . C4 ."},
                                    {"d", "D3 - . . . . D4 . A2 - . . . . D3 ."},
                                    {"bm", "B2 - . . . . B3 . F#3 - . . . . B3 ."},
                                    {"start", "- - . . . . G3 . D3 - . . . . G3 ."},
                                    {"turn", "D3 - . . . . D4 . C3 - B2 - A2 - . G2"}},
                        .order = "start em c d g em c d c d bm em c d g turn"});
    // The chords are voiced between A3 and G4, with inversions that keep the movement small: going
    // from "g" to "em" only D4 changes, to E4. A new chord needs a phrase here and one in the
    // bass.
    s.tracks.push_back({.name = "stabs",
                        .instrument = stabs,
                        .phrases = {{"g", offbeats("B3+D4+G4")},
                                    {"em", offbeats("B3+E4+G4")},
                                    {"c", offbeats("C4+E4+G4")},
                                    {"d", offbeats("A3+D4+F#4")},
                                    {"bm", offbeats("B3+D4+F#4")}},
                        .order = chords});
    // Seven plain bars and a fill close the first half, seven more and the busier roll lead back
    // to the start: 8 + 8 = 16 bars, in step with the four-bar phrases of the lead.
    s.tracks.push_back(
        drums("drums", 0.6,
              {{"beat", "k . . . s . . . k . k . s . . ."},
               {"fill", "k . . . s . . . k . k . s . s S"},
               {"roll", "k . . . s . . . k . k . s s S S"}},
              "beat beat beat beat beat beat beat fill beat beat beat beat beat beat beat roll"));
    // Hats are a track of their own so that their level can be set apart from the kick and snare.
    // The extra "h" on the 16th step pushes into the next bar.
    s.tracks.push_back(
        drums("hats", 0.6, {{"x", "h . H . h . H . h . H . h . H h"}}, "x x x x x x x x x x x x x x x x"));
    return s;
}

// ---- summer: D major, sunny, a steel-drum lead over off-beat chords with a little shuffle ----

Song summer() {
    // A step lasts 60 / 126 / 4 = 0.119 s, so a swing of 0.12 plays every second step about 0.014
    // s late. Only notes on the even-numbered steps of a bar show it; anything written on beats or
    // half beats stays straight. The loop is 16 bars, about 30.5 s.
    Song s{.name = "music_summer", .bpm = 126, .swing = 0.12, .echoSteps = 3, .echoFeedback = 0.3f};
    s.kit = kit();
    // Sustain is zero and the gate full, so a long note rings out by itself and fades as a struck
    // pan does, while a short one is cut by its release. The octave layer decays in 0.15 s against
    // 0.5 s for the main one, so it colours mostly the start of the note.
    const Instrument pan{.layers = {{.wave = Wave::Sine,
                                     .env = {.attack = 0.002, .decay = 0.5, .sustain = 0.0, .release = 0.12},
                                     .gain = 0.8,
                                     .fmRatio = 1.0,
                                     .fmIndex = 1.3,
                                     .fmDecay = 0.1},
                                    {.wave = Wave::Sine,
                                     .freq = 2.0,
                                     .env = {.attack = 0.002, .decay = 0.15, .sustain = 0.0, .release = 0.06},
                                     .gain = 0.2}},
                         .gain = 0.6,
                         .gate = 1.0,
                         .echo = 0.3,
                         .reverb = 0.2};
    // As in spring, a low-passed square gives the attack some edge, but a sine with the higher
    // sustain carries the weight underneath. It is left dry, with no echo or reverb send.
    const Instrument bass{
        .layers = {{.wave = Wave::Square,
                    .pulseWidth = 0.4,
                    .env = {.attack = 0.002, .decay = 0.25, .sustain = 0.4, .release = 0.05},
                    .gain = 0.5,
                    .lowPass = 800},
                   {.wave = Wave::Sine,
                    .env = {.attack = 0.002, .decay = 0.3, .sustain = 0.6, .release = 0.05},
                    .gain = 0.7}},
        .gain = 0.4,
        .gate = 0.85};
    // Both layers decay to nothing, so the chord is a short chop however long it is written. The
    // low-pass filters take the buzz off the saw and square, which would otherwise crowd the lead
    // in the same bars.
    const Instrument skank{
        .layers = {{.wave = Wave::Saw,
                    .env = {.attack = 0.002, .decay = 0.15, .sustain = 0.0, .release = 0.05},
                    .gain = 0.5,
                    .lowPass = 2200},
                   {.wave = Wave::Square,
                    .pulseWidth = 0.3,
                    .env = {.attack = 0.002, .decay = 0.12, .sustain = 0.0, .release = 0.05},
                    .gain = 0.3,
                    .lowPass = 3000}},
        .gain = 0.45,
        .gate = 1.0,
        .reverb = 0.25};

    // Again 15 steps, with the first left to the phrase that uses it: "a" holds into it and "a2"
    // strikes F#5 there.
    const std::string bar1 = " . A5 . . . D6 . . . A5 . B5 . A5 . |";
    // Unlike `bar1` these are two complete bars of 16 steps, so nothing may be put in front of
    // them except a finished bar.
    const std::string bars23 = "E5 . A5 . . . C#6 . . . B5 . A5 . E5 . |"
                               "F#5 . B5 . . . D6 . . . C#6 . B5 . F#5 . |";
    // The held note is the F#5 on the last step of "c", picked up by the "-" that opens "a". Keep
    // "c" last and "a" first in the order, or the hold attaches to some other note or to a rest.
    s.tracks.push_back({.name = "lead",
                        .instrument = pan,
                        // The run at the end lands a step early and is held over the loop point.
                        .phrases = {{"a", "-" + bar1 + bars23 + "G5 . . . B5 . A5 . G5 . F#5 . E5 . . ."},
                                    {"a2", "F#5" + bar1 + bars23 + "G5 . B5 . D6 . . . E6 . . . D6 . . ."},
                                    {"b", "D6 - - . B5 - - . G5 - . . B5 . D6 . |"
                                          "E6 - - . C#6 - - . A5 - . . C#6 . E6 . |"
                                          "F#6 - - . E6 - - . C#6 - . . A5 . C#6 . |"
                                          "D6 - - - C#6 - B5 - F#5 - - - . . . ."},
                                    {"c", "B5 . D6 . B5 . G5 . A5 . B5 . D6 . . . |"
                                          "C#6 . E6 . C#6 . A5 . B5 . C#6 . E6 . . . |"
                                          "F#6 - - . E6 . D6 . A5 - - . F#5 . A5 . |"
                                          "E5 - - . . . C#5 . A4 . C#5 . D5 . E5 F#5"}},
                        .order = "a a2 b c"});
    // Sixteen bars, read only by the chord track. The bass follows the same changes through its
    // own order, so the two strings must be edited together.
    const std::string chords = "d a bm g d a bm g g a fsm bm g a d a";
    // "turn" replaces the final "a" and climbs A2, B2, C#3 to D3 on the last step. "start" is "d"
    // with its first D3 replaced by a hold, so that D3 lasts 1 + 3 = 4 steps across the seam in
    // place of the usual three.
    s.tracks.push_back({.name = "bass",
                        .instrument = bass,
                        .phrases = {{"d", "D3 - - . . . D3 . A2 - . D4 . . D3 ."},
                                    {"a", "A2 - - . . . A2 . E3 - . A3 . . A2 ."},
                                    {"bm", "B2 - - . . . B2 . F#3 - . B3 . . B2 ."},
                                    {"g", "G2 - - . . . G2 . D3 - . G3 . . G2 ."},
                                    {"fsm", "F#2 - - . . . F#2 . C#3 - . F#3 . . F#2 ."},
                                    {"start", "- - - . . . D3 . A2 - . D4 . . D3 ."},
                                    {"turn", "A2 - - . . . A2 . E3 - A2 - B2 - C#3 D3"}},
                        .order = "start a bm g d a bm g g a fsm bm g a d turn"});
    // Since `offbeats` uses only odd-numbered steps, the swing doesn't move these chords. They
    // keep a straight pulse against which the late notes of the other tracks are heard.
    s.tracks.push_back({.name = "chords",
                        .instrument = skank,
                        .phrases = {{"d", offbeats("D4+F#4+A4")},
                                    {"a", offbeats("C#4+E4+A4")},
                                    {"bm", offbeats("D4+F#4+B4")},
                                    {"g", offbeats("D4+G4+B4")},
                                    {"fsm", offbeats("C#4+F#4+A4")}},
                        .order = chords});
    // The kick on step 8 falls on a swung step and gives the beat its shuffle; the other hits of
    // "beat" are on straight ones. The fill and roll sit at bars 8 and 16, at the end of each
    // half.
    s.tracks.push_back(
        drums("drums", 0.7,
              {{"beat", "k . . . s . . k . . k . s . . ."},
               {"fill", "k . . . s . . k . . k . s . S S"},
               {"roll", "k . . . s . . k . . k . s s S S"}},
              "beat beat beat beat beat beat beat fill beat beat beat beat beat beat beat roll"));
    // The shaker is made from closed-hat hits, not from a sound of its own. The extra "h" on steps
    // 6 and 14 is the part that swing delays, which adds to the lilt.
    s.tracks.push_back(
        drums("shaker", 0.55, {{"x", "h . H . h h H . h . H . h h H ."}}, "x x x x x x x x x x x x x x x x"));
    return s;
}

// ---- autumn: A minor, mellow: a breathy flute over a soft electric piano ----

Song autumn() {
    // A step lasts 60 / 98 / 4 = 0.153 s and the loop is 12 bars, 192 steps or about 29.4 s. Both
    // damping values are below the defaults of 3500 and 4500 and the reverb room is above its
    // default.
    Song s{.name = "music_autumn",
           .bpm = 98,
           .echoSteps = 4,
           .echoFeedback = 0.3f,
           .echoDamp = 2500,
           .reverbRoom = 0.85f,
           .reverbDamp = 3500};
    s.kit = kit();
    // The slow 0.03 s attack and the glide make joined notes run into one another; a note after a
    // rest starts on pitch, as there is nothing straight before it. With vibrato delayed by 0.25
    // s, a two-step note, held for 0.306 * 0.95 = 0.29 s, stays almost plain, while longer ones
    // begin to waver.
    const Instrument flute{.layers = {{.wave = Wave::Triangle,
                                       .env = {.attack = 0.03, .decay = 0.4, .sustain = 0.7, .release = 0.15},
                                       .gain = 0.7,
                                       .vibratoDepth = 0.2,
                                       .vibratoRate = 5.0,
                                       .vibratoDelay = 0.25,
                                       .lowPass = 3500},
                                      {.wave = Wave::Sine,
                                       .freq = 2.0,
                                       .env = {.attack = 0.03, .decay = 0.4, .sustain = 0.5, .release = 0.15},
                                       .gain = 0.1}},
                           .gain = 0.6,
                           .gate = 0.95,
                           .glide = 0.03,
                           .echo = 0.25,
                           .reverb = 0.35};
    // The level falls over 1.2 s to a quarter, so a chord held through most of a bar thins out
    // under the flute without going silent before its release.
    const Instrument piano{
        .layers = {{.wave = Wave::Sine,
                    .env = {.attack = 0.005, .decay = 1.2, .sustain = 0.25, .release = 0.3},
                    .gain = 0.6,
                    .fmRatio = 1.0,
                    .fmIndex = 0.8,
                    .fmDecay = 0.3}},
        .gain = 0.22,
        .gate = 0.95,
        .reverb = 0.3};
    // Both layers have the same envelope, so their balance stays the same for the length of the
    // note. Only the triangle needs the low-pass, since a sine has no overtones to remove.
    const Instrument bass{.layers = {{.wave = Wave::Triangle,
                                      .env = {.attack = 0.005, .decay = 0.6, .sustain = 0.5, .release = 0.1},
                                      .gain = 0.7,
                                      .lowPass = 800},
                                     {.wave = Wave::Sine,
                                      .env = {.attack = 0.005, .decay = 0.6, .sustain = 0.5, .release = 0.1},
                                      .gain = 0.5}},
                          .gain = 0.5,
                          .gate = 0.9};

    // Three four-bar phrases give the 12 bars. Nothing is held over the seam here: "b" ends on B4
    // and "a" strikes E5 afresh. The G#5 in the last bar belongs to the "e" chord under it, so the
    // two have to change together.
    s.tracks.push_back({.name = "lead",
                        .instrument = flute,
                        .phrases = {{"a", "E5 - - - - - D5 - C5 - - - A4 - C5 - |"
                                          "E5 - - - - - F5 - E5 - - - C5 - - - |"
                                          "G5 - - - - - E5 - D5 - - - C5 - D5 - |"
                                          "D5 - - - - - - - . . . . B4 - C5 -"},
                                    {"a2", "E5 - - - - - D5 - C5 - - - A4 - C5 - |"
                                           "A5 - - - - - G5 - F5 - - - E5 - C5 - |"
                                           "G5 - - - - - E5 - G5 - - - C6 - B5 - |"
                                           "B5 - - - - - - - G5 - - - . . . ."},
                                    {"b", "A5 - - - F5 - - - D5 - - - F5 - A5 - |"
                                          "G5 - - - E5 - - - B4 - - - E5 - G5 - |"
                                          "A5 - - - - - G5 - F5 - - - E5 - F5 - |"
                                          "G#5 - - - - - E5 - B4 - - - D5 - B4 -"}},
                        .order = "a a2 b"});
    // Twelve bars, one name each. The last chord is "e", with G#, and not the "em" of bar 10: its
    // G# pulls back to the A minor that opens the loop.
    const std::string chords = "am f c g am f c g dm em f e";
    // Fills one bar of 16 steps: the chord held for 10 steps, then struck again and held for 6.
    // The second chord falls on step 11, the same step as the second kick in the drum phrases.
    auto twice = [](const std::string& chord) {
        return chord + " - - - - - - - - - " + chord + " - - - - -";
    };
    // "g" and "em" have the same four notes, so what tells them apart is the bass, G2 or E2. A
    // change to the bass order alone can therefore change the harmony that is heard.
    s.tracks.push_back({.name = "piano",
                        .instrument = piano,
                        .phrases = {{"am", twice("A3+C4+E4+G4")},
                                    {"f", twice("F3+A3+C4+E4")},
                                    {"c", twice("E3+G3+C4+E4")},
                                    {"g", twice("G3+B3+D4+E4")},
                                    {"dm", twice("F3+A3+C4+D4")},
                                    {"em", twice("G3+B3+D4+E4")},
                                    {"e", twice("G#3+B3+D4+E4")}},
                        .order = chords});
    // The last two steps of a bar lead towards the next root, for example G2 at the end of "am"
    // before the F2 of "f". That is why there is an "f2": "f" ends on D3 to fall to the C3 of "c",
    // while "f2" stays on F2 to drop to the E2 of "e". The track needs its own order for this, and
    // reordering chords can spoil these links.
    s.tracks.push_back({.name = "bass",
                        .instrument = bass,
                        .phrases = {{"am", "A2 - - - - - . . E3 - - - - - G2 -"},
                                    {"f", "F2 - - - - - . . C3 - - - - - D3 -"},
                                    {"c", "C3 - - - - - . . G2 - - - - - A2 -"},
                                    {"g", "G2 - - - - - . . D3 - - - - - B2 -"},
                                    {"dm", "D3 - - - - - . . A2 - - - - - F2 -"},
                                    {"em", "E2 - - - - - . . B2 - - - - - G2 -"},
                                    {"f2", "F2 - - - - - . . C3 - - - - - F2 -"},
                                    {"e", "E2 - - - - - . . B2 - - - - - G#2 -"}},
                        .order = "am f c g am f c g dm em f2 e"});
    // Eleven plain bars and one fill match the 12 bars of the lead. The rim takes the place of the
    // snare to keep the beat soft, and the reverb is raised to 0.2 to sit with the wetter
    // instruments.
    s.tracks.push_back(
        drums("drums", 0.55,
              {{"beat", "k . . . r . . . . . k . r . . ."}, {"fill", "k . . . r . . . . . k . r . t T"}},
              "beat beat beat beat beat beat beat beat beat beat beat fill", 0.2));
    // Set to a gain of 0.25, well below the 0.6 used for the hats in spring, so the steady pattern
    // stays in the background.
    s.tracks.push_back(
        drums("hats", 0.25, {{"x", "h . h . H . h . h . h . H . h ."}}, "x x x x x x x x x x x x", 0.2));
    return s;
}

// ---- winter: F major waltz, music-box bells and sleigh bells over a warm pad ----

Song winter() {
    // Three beats of two steps make a bar of only six steps, so `offbeats` and any 16-step phrase
    // would not fit here. A step lasts 60 / 120 / 2 = 0.25 s, a bar 1.5 s and the 16-bar loop 24
    // s.
    Song s{.name = "music_winter",
           .bpm = 120,
           .beatsPerBar = 3,
           .stepsPerBeat = 2,
           .echoSteps = 3,
           .echoFeedback = 0.3f,
           .reverbRoom = 0.86f,
           .reverbDamp = 5000};
    s.kit = kit();
    // An `fmRatio` of 3.5 is not a whole number, so the overtones fall outside the harmonic
    // series, which is what makes the tone ring like metal. Rounding it to 3 or 4 would lose that.
    // The decay of 1.2 s outlasts most written notes, so the 0.4 s release shapes their tails.
    const Instrument bells{.layers = {{.wave = Wave::Sine,
                                       .env = {.attack = 0.001, .decay = 1.2, .sustain = 0.0, .release = 0.4},
                                       .gain = 0.8,
                                       .fmRatio = 3.5,
                                       .fmIndex = 1.3,
                                       .fmDecay = 0.1},
                                      {.wave = Wave::Sine,
                                       .freq = 2.0,
                                       .env = {.attack = 0.001, .decay = 0.4, .sustain = 0.0, .release = 0.2},
                                       .gain = 0.1}},
                           .gain = 0.6,
                           .gate = 1.0,
                           .echo = 0.3,
                           .reverb = 0.45};
    // The whole-number ratio of 4.0 keeps the overtones in tune, so the chords stay clear where
    // the bells' clangorous tone would muddy them.
    const Instrument musicBox{
        .layers = {{.wave = Wave::Sine,
                    .env = {.attack = 0.001, .decay = 0.45, .sustain = 0.0, .release = 0.15},
                    .gain = 0.7,
                    .fmRatio = 4.0,
                    .fmIndex = 0.8,
                    .fmDecay = 0.05}},
        .gain = 0.22,
        .gate = 1.0,
        .reverb = 0.3};
    // The second saw is 0.4 % sharp, about 7 cents. On A3, 220 Hz, that is 220.88 Hz, and the two
    // beat slowly, a little under once a second, which gives the pad its warmth. With full gate,
    // the 0.6 s release of one chord overlaps the 0.4 s attack of the next, so bars melt together
    // without a gap.
    const Instrument pad{.layers = {{.wave = Wave::Saw,
                                     .env = {.attack = 0.4, .decay = 1.0, .sustain = 0.8, .release = 0.6},
                                     .gain = 0.5,
                                     .lowPass = 1400},
                                    {.wave = Wave::Saw,
                                     .freq = 1.004,
                                     .env = {.attack = 0.4, .decay = 1.0, .sustain = 0.8, .release = 0.6},
                                     .gain = 0.5,
                                     .lowPass = 1400}},
                         .gain = 0.1,
                         .gate = 1.0,
                         .reverb = 0.5};
    // The shapes differ only in sustain, 0.3 for the triangle and 0.4 for the sine, so a held note
    // grows rounder as it settles.
    const Instrument bass{.layers = {{.wave = Wave::Triangle,
                                      .env = {.attack = 0.005, .decay = 0.5, .sustain = 0.3, .release = 0.15},
                                      .gain = 0.7},
                                     {.wave = Wave::Sine,
                                      .env = {.attack = 0.005, .decay = 0.5, .sustain = 0.4, .release = 0.15},
                                      .gain = 0.5}},
                          .gain = 0.6,
                          .gate = 0.9};

    // The note carried over is the A5 on the final step of "c", which the two holds at the start
    // of "a" extend to three steps, 0.75 s. "a2" strikes its own A5 because "b" ends on another
    // note. Its closing Db6 goes with the "bbm" chord in bar 12.
    s.tracks.push_back(
        {.name = "bells",
         .instrument = bells,
         // The first note is played on the last beat of the loop and held over it.
         .phrases = {{"a", "- - C6 - F6 - | E6 - D6 - C6 - | D6 - - - Bb5 - | A5 - - - - -"},
                     {"b", "F5 - A5 - D6 - | D6 - C6 - Bb5 - | G5 - A5 - Bb5 - | C6 - - - Bb5 -"},
                     {"a2", "A5 - C6 - F6 - | G6 - F6 - C6 - | D6 - - - F6 - | Db6 - - - - -"},
                     {"c", "C6 - - - A5 - | G5 - - - Bb5 - | A5 - G5 - F5 - | E5 - G5 - Bb5 A5"}},
         .order = "a b a2 c"});
    // Sixteen bars shared by the music box and the pad. The bass repeats the list apart from its
    // last bar, so all three stay together only if both strings are changed alike.
    const std::string chords = "f c bb f dm gm c7 c7 f f bb bbm f c7 f c7";
    // "walk" takes the place of the last "c7" and steps down C3, A2, G2 towards the F2 that opens
    // the loop. Elsewhere the bass plays only the first beat and rests, leaving the other two to
    // the music box.
    s.tracks.push_back({.name = "bass",
                        .instrument = bass,
                        .phrases = {{"f", "F2 - . . . ."},
                                    {"c", "C3 - . . . ."},
                                    {"bb", "Bb2 - . . . ."},
                                    {"dm", "D3 - . . . ."},
                                    {"gm", "G2 - . . . ."},
                                    {"c7", "C3 - . . . ."},
                                    {"bbm", "Bb2 - . . . ."},
                                    {"walk", "C3 - A2 - G2 -"}},
                        .order = "f c bb f dm gm c7 c7 f f bb bbm f c7 f walk"});
    // Completes the waltz: two rests for the first beat, where the bass plays, then the chord on
    // beats two and three for two steps each, 2 + 2 + 2 = 6.
    auto pahPah = [](const std::string& chord) { return ". . " + chord + " - " + chord + " -"; };
    // "c7" is voiced G4, Bb4, E5 without its root; the C comes from the bass. "bb" and "bbm"
    // differ only in D5 against Db5, the same half step the bells make between bars 11 and 12.
    s.tracks.push_back({.name = "music box",
                        .instrument = musicBox,
                        .phrases = {{"f", pahPah("A4+C5+F5")},
                                    {"c", pahPah("G4+C5+E5")},
                                    {"bb", pahPah("Bb4+D5+F5")},
                                    {"dm", pahPah("A4+D5+F5")},
                                    {"gm", pahPah("Bb4+D5+G5")},
                                    {"c7", pahPah("G4+Bb4+E5")},
                                    {"bbm", pahPah("Bb4+Db5+F5")}},
                        .order = chords});
    // Each chord is struck once and held for the full six steps, leaving the slow attack time to
    // open. The names match those of the music box so that both can follow `chords`.
    s.tracks.push_back({.name = "pad",
                        .instrument = pad,
                        .phrases = {{"f", "F3+A3+C4 - - - - -"},
                                    {"c", "E3+G3+C4 - - - - -"},
                                    {"bb", "F3+Bb3+D4 - - - - -"},
                                    {"dm", "F3+A3+D4 - - - - -"},
                                    {"gm", "G3+Bb3+D4 - - - - -"},
                                    {"c7", "E3+G3+Bb3 - - - - -"},
                                    {"bbm", "F3+Bb3+Db4 - - - - -"}},
                        .order = chords});
    // The only percussion in this song: one hit on each beat, with the first of the bar written as
    // a capital. The reverb of 0.3 is the highest of any drum track here.
    s.tracks.push_back(drums("sleigh", 0.5, {{"x", "J . j . j ."}}, "x x x x x x x x x x x x x x x x", 0.3));
    return s;
}

// ---- menu: C major, inviting: a warm pulse lead over a rolling arpeggio ----

Song menu() {
    // A step lasts 60 / 108 / 4 = 0.139 s. Twelve bars of 16 steps give 192 steps, a loop of about
    // 26.7 s.
    Song s{.name = "music_menu", .bpm = 108, .echoSteps = 3, .echoFeedback = 0.3f};
    s.kit = kit();
    // Both layers carry the same envelope and the same vibrato depth and delay, so they bend as
    // one voice. Changing the vibrato of one alone would make them drift against each other on
    // long notes.
    const Instrument lead{.layers = {{.wave = Wave::Square,
                                      .pulseWidth = 0.4,
                                      .env = {.attack = 0.01, .decay = 0.4, .sustain = 0.6, .release = 0.12},
                                      .gain = 0.45,
                                      .vibratoDepth = 0.18,
                                      .vibratoDelay = 0.2,
                                      .lowPass = 3000},
                                     {.wave = Wave::Triangle,
                                      .env = {.attack = 0.01, .decay = 0.4, .sustain = 0.6, .release = 0.12},
                                      .gain = 0.5,
                                      .vibratoDepth = 0.18,
                                      .vibratoDelay = 0.2}},
                          .gain = 0.55,
                          .gate = 0.85,
                          .glide = 0.02,
                          .echo = 0.3,
                          .reverb = 0.25};
    // Each arpeggio note is written two steps long, 0.278 s, and a gate of 0.6 holds it for 0.167
    // s. That is shorter than the triangle's 0.25 s decay, so the release cuts the note and leaves
    // a gap before the next.
    const Instrument arp{.layers = {{.wave = Wave::Triangle,
                                     .env = {.attack = 0.002, .decay = 0.25, .sustain = 0.0, .release = 0.06},
                                     .gain = 0.8},
                                    {.wave = Wave::Square,
                                     .pulseWidth = 0.5,
                                     .env = {.attack = 0.002, .decay = 0.12, .sustain = 0.0, .release = 0.05},
                                     .gain = 0.15,
                                     .lowPass = 2000}},
                         .gain = 0.4,
                         .gate = 0.6,
                         .echo = 0.1,
                         .reverb = 0.2};
    const Instrument bass{.layers = {{.wave = Wave::Square,
                                      .pulseWidth = 0.5,
                                      .env = {.attack = 0.003, .decay = 0.3, .sustain = 0.4, .release = 0.06},
                                      .gain = 0.5,
                                      .lowPass = 700},
                                     {.wave = Wave::Triangle,
                                      .env = {.attack = 0.003, .decay = 0.4, .sustain = 0.6, .release = 0.06},
                                      .gain = 0.6}},
                          .gain = 0.45,
                          .gate = 0.85};

    // Three phrases of four bars. The closing F5 in "b" is the seventh over the "g" chord and
    // falls a half step to the E5 that opens "a", so the seam sounds like a cadence.
    s.tracks.push_back({.name = "lead",
                        .instrument = lead,
                        .phrases = {{"a", "E5 - - . G5 - - . C6 - - - B5 - G5 - |"
                                          "A5 - - - - - E5 - C5 - - - E5 - - - |"
                                          "F5 - - . A5 - - . C6 - - - D6 - C6 - |"
                                          "B5 - - - - - A5 - G5 - - - . . . ."},
                                    {"a2", "E5 - - . G5 - - . C6 - - - B5 - G5 - |"
                                           "A5 - - - - - C6 - E6 - - - D6 - C6 - |"
                                           "A5 - - . C6 - - . F6 - - - E6 - D6 - |"
                                           "D6 - - - - - B5 - G5 - - - . . . ."},
                                    {"b", "F5 - A5 - D6 - - - C6 - A5 - F5 - - - |"
                                          "G5 - B5 - E6 - - - D6 - B5 - G5 - - - |"
                                          "A5 - C6 - F6 - - - E6 - C6 - A5 - - - |"
                                          "D6 - - - B5 - - - G5 - - - F5 - - -"}},
                        .order = "a a2 b"});
    // Used by both the arpeggio and the bass, so here a chord change needs only one edit, provided
    // both tracks have a phrase of that name.
    const std::string chords = "c am f g c am f g dm em f g";
    // Eight notes of two steps fill each bar: up through the chord to the octave on beat three,
    // then back down and swaying between the middle notes. "c" runs C4, E4, G4, C5, G4, E4, G4,
    // E4.
    s.tracks.push_back({.name = "arp",
                        .instrument = arp,
                        .phrases = {{"c", "C4 - E4 - G4 - C5 - G4 - E4 - G4 - E4 -"},
                                    {"am", "A3 - C4 - E4 - A4 - E4 - C4 - E4 - C4 -"},
                                    {"f", "F3 - A3 - C4 - F4 - C4 - A3 - C4 - A3 -"},
                                    {"g", "G3 - B3 - D4 - G4 - D4 - B3 - D4 - B3 -"},
                                    {"dm", "D4 - F4 - A4 - D5 - A4 - F4 - A4 - F4 -"},
                                    {"em", "E4 - G4 - B4 - E5 - B4 - G4 - B4 - G4 -"}},
                        .order = chords});
    // The last note of a bar leads to the next root, as F#2 in "f" rises to the G2 of "g". No
    // extra variants are needed, because in this progression "f" is followed by "g" each time,
    // "am" by "f" and "c" by "am". A new progression should be checked against these endings.
    s.tracks.push_back({.name = "bass",
                        .instrument = bass,
                        .phrases = {{"c", "C3 - - - - - C3 - G2 - - - - - B2 -"},
                                    {"am", "A2 - - - - - A2 - E2 - - - - - G2 -"},
                                    {"f", "F2 - - - - - F2 - C3 - - - - - F#2 -"},
                                    {"g", "G2 - - - - - G2 - D3 - - - - - B2 -"},
                                    {"dm", "D3 - - - - - D3 - A2 - - - - - F2 -"},
                                    {"em", "E2 - - - - - E2 - B2 - - - - - E2 -"}},
                        .order = chords});
    // Eleven bars and a fill make 12. The kick on step 12 comes right before the rim on beat four
    // and keeps the groove rolling.
    s.tracks.push_back(
        drums("drums", 0.6,
              {{"beat", "k . . . r . . . k . . k r . . ."}, {"fill", "k . . . r . . . k . k . r . r R"}},
              "beat beat beat beat beat beat beat beat beat beat beat fill"));
    s.tracks.push_back(
        drums("hats", 0.45, {{"x", "h . h . H . h . h . h . H . h ."}}, "x x x x x x x x x x x x"));
    return s;
}

// ---- tutorial: A major, calm and unhurried, so the hints stay in front ----

Song tutorial() {
    // A step lasts 60 / 90 / 4 = 0.167 s. With eight bars, 128 steps or about 21.3 s, this is the
    // shortest loop of the set, and its echo feedback of 0.25 is the lowest.
    Song s{.name = "music_tutorial",
           .bpm = 90,
           .echoSteps = 4,
           .echoFeedback = 0.25f,
           .echoDamp = 2500,
           .reverbRoom = 0.85f,
           .reverbDamp = 4000};
    s.kit = kit();
    // Sine and triangle share envelope and vibrato, so they are heard as one voice. The vibrato
    // waits 0.3 s, which lets a four-step note, held for 0.63 s, start plain and waver only in its
    // second half.
    const Instrument whistle{
        .layers = {{.wave = Wave::Sine,
                    .env = {.attack = 0.04, .decay = 0.5, .sustain = 0.7, .release = 0.25},
                    .gain = 0.7,
                    .vibratoDepth = 0.15,
                    .vibratoRate = 5.0,
                    .vibratoDelay = 0.3},
                   {.wave = Wave::Triangle,
                    .env = {.attack = 0.04, .decay = 0.5, .sustain = 0.7, .release = 0.25},
                    .gain = 0.3,
                    .vibratoDepth = 0.15,
                    .vibratoRate = 5.0,
                    .vibratoDelay = 0.3,
                    .lowPass = 3000}},
        .gain = 0.55,
        .gate = 0.95,
        .echo = 0.2,
        .reverb = 0.4};
    // Full gate and zero sustain let the keys fade on their own. A two-step note is released after
    // 0.333 s, part way through its 0.6 s decay, and the 0.2 s release overlaps the next note for
    // a smooth line.
    const Instrument keys{.layers = {{.wave = Wave::Sine,
                                      .env = {.attack = 0.004, .decay = 0.6, .sustain = 0.0, .release = 0.2},
                                      .gain = 0.7,
                                      .fmRatio = 1.0,
                                      .fmIndex = 0.6,
                                      .fmDecay = 0.15}},
                          .gain = 0.28,
                          .gate = 1.0,
                          .reverb = 0.35};
    // A decay of 0.8 s down to half level suits the long notes this bass plays; the slower 0.01 s
    // attack softens their start.
    const Instrument bass{.layers = {{.wave = Wave::Triangle,
                                      .env = {.attack = 0.01, .decay = 0.8, .sustain = 0.5, .release = 0.2},
                                      .gain = 0.7},
                                     {.wave = Wave::Sine,
                                      .env = {.attack = 0.01, .decay = 0.8, .sustain = 0.5, .release = 0.2},
                                      .gain = 0.5}},
                          .gain = 0.5,
                          .gate = 0.9};

    // A single eight-bar phrase, so the order names it once. The D5 that ends it is a pickup: it
    // falls a half step to the C#5 at the start of the loop.
    s.tracks.push_back({.name = "lead",
                        .instrument = whistle,
                        .phrases = {{"a", "C#5 - - - E5 - - - A5 - - - - - - - |"
                                          "G#5 - - - F#5 - - - C#5 - - - - - - - |"
                                          "D5 - - - F#5 - - - A5 - - - B5 - A5 - |"
                                          "G#5 - - - - - - - E5 - - - - - - - |"
                                          "C#6 - - - B5 - - - A5 - - - E5 - - - |"
                                          "F#5 - - - A5 - - - C#6 - - - B5 - A5 - |"
                                          "B5 - - - A5 - - - F#5 - - - D5 - - - |"
                                          "E5 - - - - - - - . . . . D5 - - -"}},
                        .order = "a"});
    // Eight bars, shared by the keys and the bass. The bars line up with those of the lead phrase,
    // which was written out in full, so reordering chords means rewriting the tune as well.
    const std::string chords = "a fsm d e a fsm bm e";
    s.tracks.push_back({.name = "keys",
                        .instrument = keys,
                        .phrases = {{"a", "A3 - C#4 - E4 - A4 - C#5 - A4 - E4 - C#4 -"},
                                    {"fsm", "F#3 - A3 - C#4 - F#4 - A4 - F#4 - C#4 - A3 -"},
                                    {"d", "D4 - F#4 - A4 - D5 - A4 - F#4 - D4 - A3 -"},
                                    {"e", "E3 - G#3 - B3 - E4 - G#4 - E4 - D4 - B3 -"},
                                    {"bm", "B3 - D4 - F#4 - B4 - F#4 - D4 - B3 - F#3 -"}},
                        .order = chords});
    // The root is held for 12 steps and the fifth for the last 4, as A2 and E3 in "a". With a gate
    // of 0.9 the root sounds for 2.0 * 0.9 = 1.8 s before its release.
    s.tracks.push_back({.name = "bass",
                        .instrument = bass,
                        .phrases = {{"a", "A2 - - - - - - - - - - - E3 - - -"},
                                    {"fsm", "F#2 - - - - - - - - - - - C#3 - - -"},
                                    {"d", "D3 - - - - - - - - - - - A2 - - -"},
                                    {"e", "E2 - - - - - - - - - - - B2 - - -"},
                                    {"bm", "B2 - - - - - - - - - - - F#2 - - -"}},
                        .order = chords});
    // Just a kick on beat one and a rim on beat three, the sparsest beat of the set, repeated for
    // all eight bars without a fill.
    s.tracks.push_back(
        drums("drums", 0.4, {{"x", "k . . . . . . . r . . . . . . ."}}, "x x x x x x x x", 0.2));
    // The hats fall halfway through each beat, on steps 3, 7, 11 and 15, and so never coincide
    // with the kick or rim.
    s.tracks.push_back(
        drums("hats", 0.35, {{"x", ". . h . . . h . . . h . . . h ."}}, "x x x x x x x x", 0.2));
    return s;
}

} // namespace

// Builds the songs afresh on each call and returns them by value, so the caller owns the result. A
// new song needs its function added to this list, as nothing else refers to those functions, and
// its order here is the order in which the caller gets them.
std::vector<Song> songs() {
    return {menu(), tutorial(), spring(), summer(), autumn(), winter()};
}

} // namespace sound
