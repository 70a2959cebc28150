/*
 * Turns chords and rhythm grids into notes and controller events appended to a Part. For comp,
 * bassLine and arpeggio, hits() expands the grid into timed hits, the chord at each hit's beat is
 * looked up, and lowestAtOrAbove() places its tones in the register. pad() needs no grid, while
 * pedal(), swell() and bend() add only controls. doubleNotes() and humanize() work on notes
 * already in a part, so they belong after the calls that write those notes.
 */
#include "tools/musicgen/Arranger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace bc::music {

namespace {

struct Hit {
    double beat;
    double length;
    char cell;
};

// Walks a grid over the span of the progression; a '-' lengthens the last hit.
std::vector<Hit> hits(const std::vector<Chord>& chords, std::string_view grid, double step) {
    std::string cells;
    for (char c : grid)
        if (c != ' ') cells += c;
    // Written as `!(step > 0)` so that NaN is refused along with zero and negative steps; the
    // chords must exist before front() and back() are read.
    if (cells.empty() || !(step > 0) || chords.empty())
        throw std::invalid_argument("empty rhythm grid or progression: \"" + std::string(grid) +
                                    "\"");
    const double start = chords.front().beat;
    const double end = chords.back().beat + chords.back().length;
    // Rounding keeps a tiny floating-point shortfall from losing the last step: 16 beats at step
    // 0.5 give 32.
    const int steps = static_cast<int>(std::lround((end - start) / step));
    std::vector<Hit> out;
    for (int i = 0; i < steps; ++i) {
        const char c = cells[static_cast<std::size_t>(i) % cells.size()];
        if (c == '.') continue;
        if (c == '-') {
            // Only a hit that still reaches this step is lengthened, so in "x.-" the dash stays
            // silent after the rest. The 1e-9 absorbs rounding in the summed lengths.
            if (!out.empty() && out.back().beat + out.back().length >= start + i * step - 1e-9)
                out.back().length += step;
            continue;
        }
        out.push_back({start + i * step, step, c});
    }
    return out;
}

// The result lies in [low, low + 11]. The second `+ 12) % 12` is needed because % can be negative:
// class 0 above 55 gives -7, then 5, hence 60.
int lowestAtOrAbove(int pitchClass, int low) {
    int p = low + ((pitchClass - low) % 12 + 12) % 12;
    return p;
}

// With velocity 70, 'X' gives 88 and 'o' gives 42. The floor is 1 because MIDI reads a note-on of
// velocity 0 as a note-off.
int hitVelocity(char cell, int velocity) {
    if (cell == 'X') return std::clamp(velocity + 18, 1, 127);
    if (cell == 'o') return std::clamp(velocity * 6 / 10, 1, 127);
    return std::clamp(velocity, 1, 127);
}

}  // namespace

std::vector<int> voicing(const Chord& chord, int low, int high) {
    std::vector<int> notes;
    for (int interval : chord.intervals) {
        // Intervals an octave apart, such as 2 and 14, land on one pitch and are kept once; a tone
        // whose lowest place is above `high` is left out. Root 0 with intervals 0, 4, 7 from low
        // 55 gives 60, 64, 55, sorted to 55, 60, 64.
        const int p = lowestAtOrAbove((chord.root + interval) % 12, low);
        if (p <= high && std::find(notes.begin(), notes.end(), p) == notes.end())
            notes.push_back(p);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

void comp(Part& part, const std::vector<Chord>& chords, std::string_view grid, const Comping& how) {
    for (const Hit& h : hits(chords, grid, how.step)) {
        if (std::string_view("Xxo").find(h.cell) == std::string_view::npos)
            throw std::invalid_argument("bad comping cell in \"" + std::string(grid) + "\"");
        const Chord* chord = chordAt(chords, h.beat);
        for (int p : voicing(*chord, how.low, how.high))
            part.notes.push_back(
                {h.beat, h.length * how.gate, p, hitVelocity(h.cell, how.velocity)});
    }
}

void bassLine(Part& part, const std::vector<Chord>& chords, std::string_view grid,
              const BassLine& how) {
    for (const Hit& h : hits(chords, grid, how.step)) {
        const Chord* chord = chordAt(chords, h.beat);
        const int root = lowestAtOrAbove(chord->bass, how.low);
        // '3', '5' and '7' count from the chord's root even over a slash bass. For C over E with
        // low 28, 'R' is 28 but chordRoot is 36, so '3' plays 40.
        const int chordRoot = lowestAtOrAbove(chord->root, how.low);
        auto tone = [&](int semitones) { return chordRoot + semitones; };
        int pitch = 0;
        switch (h.cell) {
            case 'R':
                pitch = root;
                break;
            case '3':
                // A chord without a minor third gets the major one, even if it has no third at
                // all.
                pitch = tone(chord->contains((chord->root + 3) % 12) ? 3 : 4);
                break;
            case '5':
                // The flat fifth is used only when the perfect one is absent, so a chord holding
                // both keeps 7.
                pitch = tone(chord->contains((chord->root + 6) % 12) &&
                                     !chord->contains((chord->root + 7) % 12)
                                 ? 6
                                 : 7);
                break;
            case '7':
                pitch = tone(chord->contains((chord->root + 11) % 12) ? 11 : 10);
                break;
            case '8':
                pitch = root + 12;
                break;
            case '>': {
                const Chord* next = chordAt(chords, chord->beat + chord->length);
                // Searching from low + 1 and then stepping down keeps the approach note at or
                // above `low`: with low 28, a next bass of F is found at 29 and gives 28. Without
                // a next chord, the current bass is the goal.
                pitch = lowestAtOrAbove(next ? next->bass : chord->bass, how.low + 1) - 1;
                break;
            }
            default:
                throw std::invalid_argument("bad bass cell in \"" + std::string(grid) + "\"");
        }
        part.notes.push_back({h.beat, h.length * how.gate, pitch, how.velocity});
    }
}

void arpeggio(Part& part, const std::vector<Chord>& chords, std::string_view grid,
              const Arpeggio& how) {
    for (const Hit& h : hits(chords, grid, how.step)) {
        if (h.cell < '1' || h.cell > '9')
            throw std::invalid_argument("bad arpeggio cell in \"" + std::string(grid) + "\"");
        // A span of low to low + 11 holds each pitch class exactly once, so no tone is lost to the
        // upper limit here.
        const std::vector<int> tones = voicing(*chordAt(chords, h.beat), how.low, how.low + 11);
        // Reaching past the voicing climbs on by octaves of its tones, up to `high`.
        const std::size_t index = static_cast<std::size_t>(h.cell - '1');
        if (tones.empty()) continue;
        // With tones 55, 60, 64, cell '5' has index 4: tone 60 plus one octave, 72. Cell '8'
        // reaches 84, which a `high` of 79 folds back to 72.
        int pitch = tones[index % tones.size()] + 12 * static_cast<int>(index / tones.size());
        while (pitch > how.high && pitch - 12 >= how.low) pitch -= 12;
        part.notes.push_back({h.beat, h.length * how.gate, pitch, how.velocity});
    }
}

void pad(Part& part, const std::vector<Chord>& chords, int low, int high, int velocity) {
    for (const Chord& c : chords)
        for (int p : voicing(c, low, high)) part.notes.push_back({c.beat, c.length, p, velocity});
}

void pedal(Part& part, const std::vector<Chord>& chords) {
    for (const Chord& c : chords) {
        part.controls.push_back({c.beat, Control::Kind::Controller, 64, 0});
        // The short gap lets the old chord be damped before the pedal catches the new one.
        part.controls.push_back({c.beat + 0.05, Control::Kind::Controller, 64, 127});
    }
    if (!chords.empty()) {
        const Chord& last = chords.back();
        // Without this last lift the final chord would stay sustained after the progression ends.
        part.controls.push_back({last.beat + last.length, Control::Kind::Controller, 64, 0});
    }
}

void swell(Part& part, double fromBeat, double toBeat, int from, int to) {
    // Eight steps a beat, and at least one so the division below is never by zero. The loop
    // includes both ends, so one beat makes nine events.
    const int steps = std::max(1, static_cast<int>((toBeat - fromBeat) * 8));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        part.controls.push_back({fromBeat + (toBeat - fromBeat) * t, Control::Kind::Controller, 11,
                                 static_cast<int>(std::lround(from + (to - from) * t))});
    }
}

void bend(Part& part, double fromBeat, double toBeat, double fromSemitones, double toSemitones) {
    const int steps = std::max(1, static_cast<int>((toBeat - fromBeat) * 32));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double semis = fromSemitones + (toSemitones - fromSemitones) * t;
        // 8192 is no bend and a semitone is 4096, so -1 gives 4096, while +2 would give 16384 and
        // is clamped to the 14-bit top.
        const int value = std::clamp(static_cast<int>(std::lround(8192 + semis * 4096)), 0, 16383);
        part.controls.push_back(
            {fromBeat + (toBeat - fromBeat) * t, Control::Kind::PitchBend, 0, value});
    }
}

void doubleNotes(Part& to, const Part& from, double fromBeat, double toBeat, int transpose,
                 double velocityScale, double shiftBeats) {
    const std::vector<Note> source = from.notes;  // `to` may be `from`
    for (const Note& n : source) {
        // Notes are chosen by their start alone. The window is half-open, so adjoining windows do
        // not copy a note on their border twice.
        if (n.beat < fromBeat - 1e-9 || n.beat >= toBeat - 1e-9) continue;
        const int pitch = n.pitch + transpose;
        if (pitch < 0 || pitch > 127) continue;
        const int v = std::clamp(static_cast<int>(std::lround(n.velocity * velocityScale)), 1, 127);
        to.notes.push_back({n.beat + shiftBeats, n.length, pitch, v});
    }
}

void humanize(Part& part, int spread) {
    for (Note& n : part.notes) {
        // A hash of the note's place, so the same score always gets the same touch.
        std::uint32_t h = static_cast<std::uint32_t>(std::lround(n.beat * 960)) * 2654435761u;
        h ^= static_cast<std::uint32_t>(n.pitch * 40503 + part.channel * 977);
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        // `spread` must not be negative. A spread of 3 takes the hash modulo 7, giving -3 to 3. A
        // second call adds further offsets, so call it once per part.
        const int offset =
            static_cast<int>(h % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
        n.velocity = std::clamp(n.velocity + offset, 1, 127);
    }
}

}  // namespace bc::music
