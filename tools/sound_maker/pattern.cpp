/*
 * Turns the text notation of a track into a flat list of timed events. parseTrack looks up each
 * phrase named in the order, walks its tokens, and either appends events or lengthens the ones
 * still held. The held notes, the last single note and the count of opening ties outlive a phrase,
 * so ties and slides carry across phrase boundaries. Bar lengths are checked along the way, and
 * the first mistake ends the parse with an exception.
 */
#include "pattern.hpp"

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sound {

namespace {

// Keeps empty parts, so "C4+" yields "C4" and "", and the empty one is later rejected as a note or
// drum. The views point into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(sep, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        parts.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Splits on white space; a bar line is a word of its own even when written against a note.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    auto isGap = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    while (i < text.size()) {
        if (isGap(text[i])) {
            ++i;
            continue;
        }
        // Starting one past i makes '|' a single-character word: "C4|D4" gives "C4", "|" and "D4".
        std::size_t j = i + 1;
        if (text[i] != '|')
            while (j < text.size() && !isGap(text[j]) && text[j] != '|')
                ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

int parseNoteName(std::string_view text) {
    static constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2)
        return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return -1;
    int semitone = kLetterSemitone[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be an accidental, so "b3" is the note B while "bb3" is B flat.
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must remain, so "C10" and "C-1" are refused. The length test runs first
    // and keeps "C#" from reading past the end.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return -1;
    const int octave = text[i] - '0';
    // C4 gives 12 * 5 + 0 = 60. The lowest valid result is 11, for "Cb0", so -1 cannot be mistaken
    // for a note.
    return 12 * (octave + 1) + semitone;
}

double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// stepsPerBar must be positive, since it is used as a divisor. Events come out in step order, with
// the notes of a chord sharing a step.
TrackEvents parseTrack(const std::vector<Phrase>& phrases, std::string_view order, int stepsPerBar,
                       std::string_view drumLetters, std::string_view context) {
    const bool drums = !drumLetters.empty();
    TrackEvents out;
    // Indices are used because push_back may move the events and would leave pointers dangling.
    std::vector<std::size_t> sounding; // indices of the events still held
    int lastSingle = -1;               // the note sounding, when exactly one is
    int wrappedTies = 0;               // '-' before the first note: the last note is held over

    for (std::string_view name : words(order)) {
        // The search does not stop at a match, so the later of two phrases with the same name
        // wins.
        const Phrase* phrase = nullptr;
        for (const Phrase& p : phrases)
            if (p.name == name)
                phrase = &p;
        // `bar` counts from 0 and is printed from 1; -1 leaves it out of the message.
        auto fail = [&](int bar, const std::string& what) {
            std::ostringstream msg;
            msg << context << ", phrase \"" << name << "\"";
            if (bar >= 0)
                msg << ", bar " << bar + 1;
            msg << ": " << what;
            throw std::runtime_error(msg.str());
        };
        if (!phrase)
            fail(-1, "no phrase of that name");

        int phraseSteps = 0;
        // The step at which the last accepted bar line stood, so the difference from phraseSteps
        // is the length of the current bar.
        int barStart = 0;
        bool barLines = false;
        for (std::string_view token : words(phrase->notes)) {
            const int bar = phraseSteps / stepsPerBar;
            if (token == "|") {
                barLines = true;
                // A bar line before the first step is decoration. Later on, a doubled one fails as
                // a bar of 0 steps.
                if (phraseSteps == 0)
                    continue;
                if (phraseSteps - barStart != stepsPerBar)
                    fail(barStart / stepsPerBar, "bar has " + std::to_string(phraseSteps - barStart) +
                                                     " steps, expected " + std::to_string(stepsPerBar));
                barStart = phraseSteps;
                continue;
            }
            const int step = out.steps + phraseSteps;
            ++phraseSteps;
            if (token == "-") {
                if (drums)
                    fail(bar, "'-' in a drum track");
                // Only a run of '-' from the very first step holds over the loop point; a '-'
                // after a rest holds nothing.
                if (out.events.empty() && step == wrappedTies) {
                    // While only ties have been read, the step number equals this count. In ". -"
                    // the tie is at step 1 with the count still 0, so it reaches the error below.
                    ++wrappedTies;
                    continue;
                }
                if (sounding.empty())
                    fail(bar, "'-' with no note sounding");
                for (std::size_t e : sounding)
                    ++out.events[e].length;
                continue;
            }
            // Saved before the reset below. A rest empties `sounding` and a chord leaves several
            // entries, so a note after either has nothing to slide from.
            const int previous = sounding.size() == 1 ? lastSingle : -1;
            sounding.clear();
            lastSingle = -1;
            if (token == ".")
                continue;

            const auto parts = split(token, '+');
            for (std::string_view part : parts) {
                NoteEvent ev;
                ev.step = step;
                if (drums) {
                    const char c = part.size() == 1 ? part[0] : '\0';
                    // Matching is done in lower case, so "S+h" is an accented s at velocity 1.35
                    // with a plain h.
                    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (c == '\0' || drumLetters.find(lower) == std::string_view::npos)
                        fail(bar, "unknown drum \"" + std::string(part) + "\"");
                    ev.drum = lower;
                    ev.velocity = c != lower ? 1.35f : 1.0f;
                } else {
                    ev.midi = parseNoteName(part);
                    if (ev.midi < 0)
                        fail(bar, "not a note: \"" + std::string(part) + "\"");
                    if (parts.size() == 1)
                        ev.slideFrom = previous;
                }
                // Taken before the push, when the size is the index the new event will get.
                sounding.push_back(out.events.size());
                out.events.push_back(ev);
            }
            if (!drums && parts.size() == 1)
                lastSingle = out.events.back().midi;
            if (drums)
                sounding.clear();
        }
        // Checks a last bar with no closing bar line. A closing one has already set barStart to
        // phraseSteps.
        if (barLines && phraseSteps != barStart && phraseSteps - barStart != stepsPerBar)
            fail(barStart / stepsPerBar, "bar has " + std::to_string(phraseSteps - barStart) +
                                             " steps, expected " + std::to_string(stepsPerBar));
        // Also covers phrases written without bar lines: at 16 steps per bar, 40 steps fail and
        // are reported in bar 3.
        if (phraseSteps % stepsPerBar != 0)
            fail(phraseSteps / stepsPerBar,
                 "phrase does not end on a bar line (" + std::to_string(phraseSteps) + " steps)");
        out.steps += phraseSteps;
    }
    if (wrappedTies > 0) {
        if (sounding.empty())
            throw std::runtime_error(std::string(context) +
                                     ": starts with '-' but no note is sounding at its end to hold over");
        // With two opening ties, a final note at step 61 of 64 with length 3 grows to 5 and ends
        // at step 66, past the loop point.
        for (std::size_t e : sounding)
            out.events[e].length += wrappedTies;
    }
    return out;
}

} // namespace sound
