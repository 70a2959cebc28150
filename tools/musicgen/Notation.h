#pragma once
// A small text notation for writing songs as C++ data, checked bar by bar.
//
//   melody:      "C5:1 E5:.5 G5:.5> | C4+E4+G4:2 r:2"   pitch(+pitch):beats[marks], r = rest
//                marks: ' staccato, _ legato, > accent, ~ soft; | is a bar line
//   progression: "C | Am:2 G7:2 | F/A"                    chord[:beats], a whole bar by default
//   grid:        "x..x ..X. o..."                         one character per step, spaces ignored
//
// A malformed text or a bar of the wrong length throws std::invalid_argument
// naming the offending token: a typo must never render as wrong music.

#include <string_view>
#include <vector>

#include "tools/musicgen/Score.h"

namespace bc::music {

// "C4" = 60, "F#3", "Bb2", "C-1" = 0. Throws on anything else or outside 0..127.
int parsePitch(std::string_view text);

struct Phrasing {
    int velocity = 90;
    double gate = 0.92;   // sounding share of each note's written length
    int transpose = 0;    // semitones
    int beatsPerBar = 4;  // length every bar must have; 0 skips the check
};

// Appends the melody to `part` from `startBeat`; returns the beat after it.
double melody(Part& part, double startBeat, std::string_view text, const Phrasing& phrasing = {});

struct Chord {
    double beat = 0;
    double length = 4;
    int root = 0;                // pitch class 0..11, C = 0
    std::vector<int> intervals;  // semitones above the root, root (0) first
    int bass = 0;                // pitch class of the bass note (slash chords)

    // True when the pitch class sounds in the chord.
    bool contains(int pitchClass) const;
};

// Chord symbols: root [#|b] then "", m, 5, 6, m6, 7, maj7, m7, m7b5, dim, aug, sus2, sus4,
// 7sus4, add9, 9, m9, maj9; an optional "/bass".
Chord parseChord(std::string_view symbol);
std::vector<Chord> progression(double startBeat, std::string_view text, int beatsPerBar = 4);

// The chord sounding at `beat`, or nullptr outside the progression.
const Chord* chordAt(const std::vector<Chord>& chords, double beat);

// One hit per 'X' (accent), 'x' or 'o' (ghost); '.' rests. The grid repeats from
// startBeat for `lengthBeats`. Notes last `noteLength` beats.
void drumGrid(Part& part, double startBeat, double lengthBeats, double step, int key,
              std::string_view grid, int velocity = 96, double noteLength = 0.5);

}  // namespace bc::music
