/*
 * Checks the text notation that music is written in: pitch names, melodies, chord symbols,
 * progressions and drum grids. Melodies and drum grids put their notes into a Part passed by the
 * caller, while a progression returns a list of chords that chordAt searches by beat. Positions
 * and lengths are in beats, and text that breaks the rules must throw std::invalid_argument.
 */
#include "tools/musicgen/Notation.h"

#include <gtest/gtest.h>

namespace bc::music {
namespace {

// The octave number changes at C and the accidental is applied afterwards, so Cb4 is 60 - 1 = 59
// and B#3 is 59 + 1 = 60. C-1 and G9 are the two ends of the MIDI range; G#9 would be 128 and is
// refused.
TEST(Notation, pitchNamesFollowScientificOctaves) {
    const struct {
        const char* name;
        int pitch;
    } cases[] = {{"C4", 60}, {"A4", 69},  {"F#3", 54}, {"Bb2", 46}, {"E1", 28},
                 {"C-1", 0}, {"G9", 127}, {"Cb4", 59}, {"B#3", 60}};
    for (const auto& c : cases) EXPECT_EQ(parsePitch(c.name), c.pitch) << c.name;
    for (const char* bad : {"H4", "C", "c4", "C4x", "G#9", "C4.5", ""})
        EXPECT_THROW(parsePitch(bad), std::invalid_argument) << bad;
}

TEST(Notation, melodyPlacesNotesChordsAndRestsWithTheirMarks) {
    Part part;
    // Both bars add up to four beats, the second as 2 + 1/3 + 2/3 + 1, so a melody begun at beat 8
    // ends at 16. The chord gives two notes and the rest none, which makes seven.
    const double end = melody(part, 8, "C5:2 r:1 E4+G4:1> | A4:2' B4:1/3~ B4:2/3_ D5:1",
                              {.velocity = 80, .gate = 0.9, .transpose = 2});
    EXPECT_DOUBLE_EQ(end, 16);
    ASSERT_EQ(part.notes.size(), 7u);
    EXPECT_EQ(part.notes[0].pitch, 74);  // transposed C5
    // Two beats times the gate of 0.9.
    EXPECT_DOUBLE_EQ(part.notes[0].length, 1.8);
    EXPECT_DOUBLE_EQ(part.notes[1].beat, 11);  // after the rest
    EXPECT_EQ(part.notes[1].pitch, 66);
    EXPECT_EQ(part.notes[2].pitch, 69);
    EXPECT_EQ(part.notes[2].velocity, 98);  // accent
    EXPECT_DOUBLE_EQ(part.notes[3].beat, 12);
    EXPECT_DOUBLE_EQ(part.notes[3].length, 0.9);  // staccato: 2 beats * 0.45
    EXPECT_EQ(part.notes[4].velocity, 62);        // soft
    EXPECT_DOUBLE_EQ(part.notes[5].beat, 14 + 1.0 / 3);
    EXPECT_DOUBLE_EQ(part.notes[5].length, 2.0 / 3);  // legato
}

TEST(Notation, aBarOfTheWrongLengthIsRefused) {
    Part part;
    EXPECT_THROW(melody(part, 0, "C4:1 D4:1 E4:1 | F4:4"), std::invalid_argument);
    EXPECT_THROW(melody(part, 0, "C4:4 | F4:3.5"), std::invalid_argument);  // the last bar too
    EXPECT_THROW(progression(0, "C:2 G:1 | F"), std::invalid_argument);
    // Two literals pasted without a space still meet at a bar line.
    EXPECT_NO_THROW(melody(part, 0,
                           "C4:4 |"
                           "D4:4"));
    // 3/4 time checks bars of three.
    EXPECT_NO_THROW(melody(part, 0, "C4:3 | D4:1.5 E4:1.5", {.beatsPerBar = 3}));
}

TEST(Notation, malformedTokensAreRefused) {
    Part part;
    for (const char* bad : {"C4", "C4:", "C4:0", "C4:x", "C4:1/0", "X4:1", "C4+:1", "C4:-1"})
        EXPECT_THROW(melody(part, 0, bad, {.beatsPerBar = 0}), std::invalid_argument) << bad;
    // C9 is 120, a valid pitch by itself; twelve semitones up make 132, past the MIDI limit of
    // 127.
    EXPECT_THROW(melody(part, 0, "C9:1", {.transpose = 12, .beatsPerBar = 0}),
                 std::invalid_argument);
    EXPECT_TRUE(part.notes.empty() || part.notes.size() < 3);
}

TEST(Notation, chordSymbolsGiveTheirTonesAndBass) {
    const Chord c = parseChord("F#m7/A");
    EXPECT_EQ(c.root, 6);
    EXPECT_EQ(c.bass, 9);
    EXPECT_EQ(c.intervals, (std::vector<int>{0, 3, 7, 10}));
    // contains takes a pitch class, not an interval: 6 + 7 = 13 wraps to 1. Pitch class 10 lies 4
    // above the root, so it is refused although 10 appears among the intervals.
    EXPECT_TRUE(c.contains(1));  // C#, its fifth
    EXPECT_FALSE(c.contains(10));
    EXPECT_EQ(parseChord("Bb").intervals, (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(parseChord("Bb").root, 10);
    EXPECT_EQ(parseChord("E5").intervals, (std::vector<int>{0, 7}));
    for (const char* bad : {"Cmaj", "H", "C/", "C/H", "Gm7b9", ""})
        EXPECT_THROW(parseChord(bad), std::invalid_argument) << bad;
}

TEST(Notation, progressionChordsLastABarUnlessTold) {
    const std::vector<Chord> chords = progression(4, "C | Am:2 G7:2 | F");
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_DOUBLE_EQ(chords[1].beat, 8);
    EXPECT_DOUBLE_EQ(chords[2].beat, 10);
    EXPECT_DOUBLE_EQ(chords[3].beat, 12);
    EXPECT_DOUBLE_EQ(chords[3].length, 4);
    // chordAt returns a pointer into the vector it was given, hence the comparison by address. A
    // chord covers its start but not its end: the F runs from 12 up to 16, and 16 finds nothing.
    EXPECT_EQ(chordAt(chords, 10.5), &chords[2]);
    EXPECT_EQ(chordAt(chords, 16), nullptr);
    EXPECT_EQ(chordAt(chords, 3.9), nullptr);
}

TEST(Notation, drumGridsRepeatOverTheirLength) {
    Part drums;
    drumGrid(drums, 4, 4, 0.5, 42, "Xo.x", 80);
    // Four steps of half a beat last two beats, so the grid plays twice in four beats with three
    // hits each time.
    ASSERT_EQ(drums.notes.size(), 6u);
    EXPECT_DOUBLE_EQ(drums.notes[0].beat, 4);
    EXPECT_EQ(drums.notes[0].velocity, 102);
    EXPECT_EQ(drums.notes[1].velocity, 44);
    EXPECT_DOUBLE_EQ(drums.notes[2].beat, 5.5);
    EXPECT_DOUBLE_EQ(drums.notes[3].beat, 6);  // the grid starts over
    // Unlike the rhythm grids of comp, a drum grid has no '-' to hold a hit.
    EXPECT_THROW(drumGrid(drums, 0, 4, 0.5, 42, "x-x"), std::invalid_argument);
}

}  // namespace
}  // namespace bc::music
