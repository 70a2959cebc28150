/*
 * Does the timing arithmetic and the look-ups for a Song. Swing is applied first, then the tempo
 * map and bpm turn the swung beat into seconds; track length and tempo fitting both go through
 * that one conversion. Look-ups by name take the first part that matches.
 */
#include "tools/musicgen/Score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bc::music {

bool Part::usesDrum(int key) const {
    return isDrums() &&
           std::any_of(notes.begin(), notes.end(), [key](const Note& n) { return n.pitch == key; });
}

namespace {

// Swing moves the off-beat eighth of every beat; the beat itself stays put.
double swung(double beat, double swing) {
    // With swing 0.6, beat 2.5 moves to 2.6 and 2.75 to 2.8; at 0.5 nothing moves.
    const double whole = std::floor(beat);
    const double frac = beat - whole;
    if (frac <= 0.5) return whole + frac * (swing / 0.5);
    return whole + swing + (frac - 0.5) * ((1.0 - swing) / 0.5);
}

}  // namespace

double Song::seconds(double beat) const {
    const double b = swung(beat, swing);
    double total = 0;
    double from = 0;
    double factor = 1;
    for (const TempoChange& change : tempo) {
        // Stops at the first later change, so the map must be sorted. Each factor applies to bpm
        // itself; they don't build up.
        if (change.beat >= b) break;
        total += (change.beat - from) * 60.0 / (bpm * factor);
        from = change.beat;
        factor = change.factor;
    }
    return total + (b - from) * 60.0 / (bpm * factor);
}

double Song::lastNoteOffBeat() const {
    double last = 0;
    for (const Part& p : parts)
        for (const Note& n : p.notes) last = std::max(last, n.beat + n.length);
    return last;
}

double Song::durationSeconds() const {
    if (loops) return seconds(endBeat);
    return seconds(std::max(endBeat, lastNoteOffBeat())) + tailSeconds;
}

void Song::fitTempo(double beat, double atSeconds) {
    if (atSeconds <= 0) throw std::invalid_argument("fitTempo needs a time after the start");
    // Seconds vary inversely with bpm, so one scaling is exact: 24 s wanted in 20 turns 120 into
    // 144. `beat` must be above 0.
    bpm *= seconds(beat) / atSeconds;
}

Part& Song::part(const std::string& partName) {
    for (Part& p : parts)
        if (p.name == partName) return p;
    throw std::invalid_argument("song " + name + " has no part " + partName);
}

const Part* Song::findPart(const std::string& partName) const {
    for (const Part& p : parts)
        if (p.name == partName) return &p;
    return nullptr;
}

bool Song::usesProgram(int program) const {
    return std::any_of(parts.begin(), parts.end(), [program](const Part& p) {
        return !p.isDrums() && p.program == program && !p.notes.empty();
    });
}

bool Song::usesDrum(int key) const {
    return std::any_of(parts.begin(), parts.end(),
                       [key](const Part& p) { return p.usesDrum(key); });
}

}  // namespace bc::music
