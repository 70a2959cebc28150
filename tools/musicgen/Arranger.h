#pragma once
// Accompaniment made from a chord progression: voicings, comping, bass lines,
// arpeggios, and the controller moves (pedal, swells, bends) that make parts breathe.
//
// Rhythm grids hold one character per step and repeat from the progression's
// first beat, so they stay in time with the bars whatever the chord lengths.
// A hit takes the chord sounding at its beat; '-' holds the previous hit one step
// longer; '.' rests.

#include <string_view>
#include <vector>

#include "tools/musicgen/Notation.h"
#include "tools/musicgen/Score.h"

namespace bc::music {

// The chord's tones placed once each, lowest first, in [low, high]: close voicings
// that keep common tones in place from chord to chord.
std::vector<int> voicing(const Chord& chord, int low, int high);

struct Comping {
    double step = 0.5;
    int low = 55;   // G3
    int high = 67;  // G4
    int velocity = 70;
    double gate = 0.9;
};
// Block chords: 'X' accent, 'x' hit, 'o' soft.
void comp(Part& part, const std::vector<Chord>& chords, std::string_view grid, const Comping& how);

struct BassLine {
    double step = 0.5;
    int low = 28;  // E1: the lowest root the line may use
    int velocity = 92;
    double gate = 0.85;
};
// 'R' root (the slash bass when there is one), '3', '5', '7' (the chord's own
// seventh, else a minor seventh), '8' octave up, '>' a semitone below the next chord's root.
void bassLine(Part& part, const std::vector<Chord>& chords, std::string_view grid,
              const BassLine& how);

struct Arpeggio {
    double step = 0.5;
    int low = 55;
    int high = 79;
    int velocity = 64;
    double gate = 1.0;
};
// Digits '1'..'9' pick chord tones counted up from `low` (past the last tone they
// climb by octaves), kept at or below `high`.
void arpeggio(Part& part, const std::vector<Chord>& chords, std::string_view grid,
              const Arpeggio& how);

// One held voicing per chord, as strings or a pad play it.
void pad(Part& part, const std::vector<Chord>& chords, int low, int high, int velocity);

// Sustain pedal lifted at every chord change and pressed again just after.
void pedal(Part& part, const std::vector<Chord>& chords);
// Expression (CC 11) moving from `from` to `to` between two beats.
void swell(Part& part, double fromBeat, double toBeat, int from, int to);
// Pitch bend in semitones (bend range 2), gliding from one bend to another.
void bend(Part& part, double fromBeat, double toBeat, double fromSemitones, double toSemitones);

// Copies the notes of `from` sounding in [fromBeat, toBeat) into `to`.
void doubleNotes(Part& to, const Part& from, double fromBeat, double toBeat, int transpose = 0,
                 double velocityScale = 1.0, double shiftBeats = 0);
// Small repeatable velocity differences, so repeated notes do not sound stamped.
void humanize(Part& part, int spread);

}  // namespace bc::music
