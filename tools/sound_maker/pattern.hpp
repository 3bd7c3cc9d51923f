#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sound {

// Music is written one step per token, a step being a fixed note value (usually a sixteenth):
//
//   "E5 . G5 - - . C6+E6 - | ..."
//
//   C4, F#5, Bb3   a note starts (C4 = middle C); "C4+E4+G4" starts a chord
//   -              the notes sounding keep sounding for one more step; at the very start of a
//                  track it holds the track's last notes over the loop point
//   .              silence (the notes sounding are released)
//   |              a bar line: checked to fall exactly on a bar
//
// Drum tracks use kit letters instead of notes ("k", "s+h"); an upper-case letter is an accent.
// A phrase is a whole number of bars; a track plays its phrases in the order given by name.

struct Phrase {
    std::string name;
    std::string notes;
};

struct NoteEvent {
    int step = 0;   // first step, counted from the start of the track
    int length = 1; // in steps
    int midi = -1;  // melodic tracks
    char drum = 0;  // drum tracks: the kit letter, lower case
    float velocity = 1.0f;
    int slideFrom = -1; // a single note played straight after another: the note it follows
};

struct TrackEvents {
    std::vector<NoteEvent> events;
    int steps = 0;
};

// MIDI number of a note name ("A4" = 69), or -1 when the text is not a note.
int parseNoteName(std::string_view text);

double midiToHz(double midi);

// Parses the phrases of one track in `order` (phrase names separated by spaces). `drumLetters`
// lists the kit letters for a drum track and is empty for a melodic one. Notes held over the
// loop point end past `steps`. Mistakes (unknown token or phrase, a bar of the wrong length, a
// tie after silence) throw std::runtime_error naming `context`, the phrase and the bar.
TrackEvents parseTrack(const std::vector<Phrase>& phrases, std::string_view order, int stepsPerBar,
                       std::string_view drumLetters, std::string_view context);

} // namespace sound
