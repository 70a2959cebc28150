/*
 * Turns short texts into timed notes and chords. One splitter cuts melodies and progressions into
 * tokens, small parsers read the pitch, length or chord symbol in each, and a bar counter compares
 * the running sum of beats with the bar length at every bar line and at the end. Drum grids skip
 * the splitter and are read cell by cell. Errors go through one throwing helper. Melodies are
 * appended as they are read, so a throw halfway leaves the earlier notes in the part.
 */
#include "tools/musicgen/Notation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bc::music {

namespace {

// Being noreturn, it can stand as the last statement of a function that returns a value, as in
// parseChord.
[[noreturn]] void fail(std::string_view what, std::string_view token) {
    throw std::invalid_argument(std::string(what) + ": \"" + std::string(token) + "\"");
}

// Tokens are separated by spaces; a bar line is a token of its own even when it
// touches its neighbours ("r:1|C5:1", or two literals pasted together).
std::vector<std::string_view> split(std::string_view text) {
    // The tokens are views into text, so the characters behind it must outlive them.
    std::vector<std::string_view> tokens;
    // std::isspace is undefined for negative values, hence the cast for characters beyond ASCII.
    auto separator = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '|'; };
    std::size_t i = 0;
    while (i < text.size()) {
        // Has to come before the separator test, which also matches '|' and would drop the bar
        // line without a token.
        if (text[i] == '|') {
            tokens.push_back(text.substr(i, 1));
            ++i;
            continue;
        }
        if (separator(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !separator(text[j])) ++j;
        tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

double parseNumber(std::string_view text, std::string_view token) {
    if (text.empty()) fail("missing number", token);
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(std::string(text), &used);
    } catch (const std::exception&) {
        fail("bad number", token);
    }
    // std::stod stops quietly at the first character it can't use: "1x" gives 1 with used = 1, and
    // only this comparison rejects it.
    if (used != text.size()) fail("bad number", token);
    return value;
}

// "1", ".5", "1.5" or a fraction such as "1/3".
double parseBeats(std::string_view text, std::string_view token) {
    const std::size_t slash = text.find('/');
    double beats = 0;
    if (slash == std::string_view::npos) {
        beats = parseNumber(text, token);
    } else {
        const double den = parseNumber(text.substr(slash + 1), token);
        if (den == 0) fail("bad fraction", token);
        beats = parseNumber(text.substr(0, slash), token) / den;
    }
    // Written as a negation so that NaN, which std::stod accepts as text, fails too; the second
    // test stops infinity.
    if (!(beats > 0) || !std::isfinite(beats)) fail("length must be positive", token);
    return beats;
}

// Returns 0..11 with C = 0 and reports in `used` how many characters the name took, so callers can
// go on from there. The wrap handles both ends: Cb is 0 - 1 + 12 = 11, and B# is (12 + 12) % 12 =
// 0.
int pitchClass(std::string_view text, std::size_t& used, std::string_view token) {
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') fail("bad note name", token);
    int pc = kNatural[text[0] - 'A'];
    used = 1;
    if (text.size() > 1 && text[1] == '#')
        pc += 1, used = 2;
    else if (text.size() > 1 && text[1] == 'b')
        pc -= 1, used = 2;
    return (pc + 12) % 12;
}

// Checks that every complete bar has the bar's length; small float drift is allowed.
class BarCheck {
  public:
    BarCheck(int beatsPerBar, std::string_view text) : beatsPerBar_(beatsPerBar), text_(text) {}
    void add(double beats) { inBar_ += beats; }
    void barLine() {
        // The count must match at each line, so a text that opens with '|' or has two in a row
        // fails with 0 beats, unless beatsPerBar is 0. The tolerance absorbs sums such as twelve
        // lengths of 1/3.
        if (beatsPerBar_ > 0 && std::abs(inBar_ - beatsPerBar_) > 1e-6)
            fail("bar of " + std::to_string(inBar_) + " beats in", text_);
        inBar_ = 0;
    }
    // A text may end with or without a bar line: after one, nothing is left to check. Otherwise
    // the last bar must be full as well.
    void end() {
        if (inBar_ > 1e-9) barLine();
    }

  private:
    int beatsPerBar_;
    std::string_view text_;
    double inBar_ = 0;
};

}  // namespace

int parsePitch(std::string_view text) {
    std::size_t used = 0;
    const int pc = pitchClass(text, used, text);
    // Octave numbers count from C, so Cb4 and B#3 need their octave moved.
    const int natural = text[0];
    const std::string_view octaveText = text.substr(used);
    if (octaveText.empty()) fail("missing octave", text);
    const double octave = parseNumber(octaveText, text);
    // Whole octaves only; "C4.5" parses as a number but stops here.
    if (octave != std::floor(octave)) fail("bad octave", text);
    int pitch = (static_cast<int>(octave) + 1) * 12 + pc;
    // Cb4 has pitch class 11, giving 5 * 12 + 11 = 71, and 71 - 12 = 59 is the key just below C4.
    // B#3 gives 48 + 12 = 60, the same key as C4.
    if (natural == 'C' && used == 2 && text[1] == 'b') pitch -= 12;
    if (natural == 'B' && used == 2 && text[1] == '#') pitch += 12;
    if (pitch < 0 || pitch > 127) fail("pitch out of range", text);
    return pitch;
}

double melody(Part& part, double startBeat, std::string_view text, const Phrasing& phrasing) {
    BarCheck bars(phrasing.beatsPerBar, text);
    double beat = startBeat;
    for (std::string_view token : split(text)) {
        if (token == "|") {
            bars.barLine();
            continue;
        }
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) fail("missing ':length'", token);
        std::string_view lengthText = token.substr(colon + 1);
        double gate = phrasing.gate;
        int velocity = phrasing.velocity;
        // Marks are peeled off from the back until the plain length is left. Velocity marks add
        // up, so ">>" gives +36, while of several gate marks the leftmost wins because it is read
        // last.
        while (!lengthText.empty() &&
               std::string_view("'_>~").find(lengthText.back()) != std::string_view::npos) {
            switch (lengthText.back()) {
                case '\'':
                    gate = 0.45;
                    break;
                case '_':
                    gate = 1.0;
                    break;
                case '>':
                    velocity += 18;
                    break;
                case '~':
                    velocity -= 18;
                    break;
            }
            lengthText.remove_suffix(1);
        }
        const double beats = parseBeats(lengthText, token);
        const std::string_view pitches = token.substr(0, colon);
        if (pitches != "r") {
            std::size_t from = 0;
            // The <= lets a trailing '+' produce one more, empty pitch: "C4+" then fails in
            // parsePitch instead of passing as C4.
            while (from <= pitches.size()) {
                std::size_t plus = pitches.find('+', from);
                if (plus == std::string_view::npos) plus = pitches.size();
                const int pitch =
                    parsePitch(pitches.substr(from, plus - from)) + phrasing.transpose;
                if (pitch < 0 || pitch > 127) fail("transposed out of range", token);
                part.notes.push_back({beat, beats * gate, pitch, std::clamp(velocity, 1, 127)});
                from = plus + 1;
            }
        }
        // The written length counts here, not the gated one, and rests count too, so a short gate
        // never shifts the following notes.
        bars.add(beats);
        beat += beats;
    }
    bars.end();
    return beat;
}

bool Chord::contains(int pc) const {
    // The modulo folds intervals above an octave: the 14 of D's add9 gives (2 + 14) % 12 = 4, an
    // E. pc must already be in 0..11, and a slash bass is not consulted.
    return std::any_of(intervals.begin(), intervals.end(),
                       [&](int i) { return (root + i) % 12 == pc; });
}

Chord parseChord(std::string_view symbol) {
    Chord chord;
    std::size_t used = 0;
    chord.root = pitchClass(symbol, used, symbol);
    std::string_view rest = symbol.substr(used);
    chord.bass = chord.root;
    // The bass is cut off before the quality is looked up: "A/C#" gives root 9, bass 1 and an
    // empty rest, which is the major triad.
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        std::size_t bassUsed = 0;
        const std::string_view bassText = rest.substr(slash + 1);
        chord.bass = pitchClass(bassText, bassUsed, symbol);
        if (bassUsed != bassText.size()) fail("bad bass note", symbol);
        rest = rest.substr(0, slash);
    }
    struct Quality {
        std::string_view name;
        std::vector<int> intervals;
    };
    static const Quality kQualities[] = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"5", {0, 7}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},      {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},     {"m7b5", {0, 3, 6, 10}},
        {"dim", {0, 3, 6}},       {"aug", {0, 4, 8}},        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},      {"7sus4", {0, 5, 7, 10}},  {"add9", {0, 4, 7, 14}},
        {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
    };
    for (const Quality& q : kQualities) {
        // The whole remainder must match, so the order of the table does not matter even though
        // "m" begins "m7".
        if (q.name == rest) {
            chord.intervals = q.intervals;
            return chord;
        }
    }
    fail("unknown chord", symbol);
}

std::vector<Chord> progression(double startBeat, std::string_view text, int beatsPerBar) {
    BarCheck bars(beatsPerBar, text);
    std::vector<Chord> chords;
    double beat = startBeat;
    for (std::string_view token : split(text)) {
        if (token == "|") {
            bars.barLine();
            continue;
        }
        const std::size_t colon = token.find(':');
        Chord chord = parseChord(token.substr(0, colon));
        // With beatsPerBar 4, "C | Am:2 G7:2" yields lengths 4, 2 and 2 at 0, 4 and 6 beats from
        // the start.
        chord.length = colon == std::string_view::npos ? beatsPerBar
                                                       : parseBeats(token.substr(colon + 1), token);
        chord.beat = beat;
        beat += chord.length;
        bars.add(chord.length);
        chords.push_back(std::move(chord));
    }
    bars.end();
    return chords;
}

const Chord* chordAt(const std::vector<Chord>& chords, double beat) {
    for (const Chord& c : chords)
        if (beat >= c.beat - 1e-9 && beat < c.beat + c.length - 1e-9) return &c;
    return nullptr;
}

void drumGrid(Part& part, double startBeat, double lengthBeats, double step, int key,
              std::string_view grid, int velocity, double noteLength) {
    std::string cells;
    for (char c : grid) {
        if (c == ' ') continue;
        if (std::string_view("Xxo.").find(c) == std::string_view::npos)
            fail("bad grid cell in", grid);
        cells += c;
    }
    if (cells.empty() || !(step > 0)) fail("empty grid", grid);
    // Rounded because a division by a step such as 1/3 may land just under the whole number, and
    // truncation would lose the last hit.
    const int steps = static_cast<int>(std::lround(lengthBeats / step));
    for (int i = 0; i < steps; ++i) {
        const char c = cells[static_cast<std::size_t>(i) % cells.size()];
        if (c == '.') continue;
        const int v = c == 'X' ? velocity + 22 : c == 'o' ? velocity * 55 / 100 : velocity;
        // The position is computed from i rather than accumulated, so rounding errors do not build
        // up over a long grid.
        part.notes.push_back({startBeat + i * step, noteLength, key, std::clamp(v, 1, 127)});
    }
}

}  // namespace bc::music
