#include "tools/musicgen/Arranger.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bc::music {
namespace {

std::vector<int> pitchesAt(const Part& part, double beat) {
    std::vector<int> out;
    for (const Note& n : part.notes)
        if (std::abs(n.beat - beat) < 1e-9) out.push_back(n.pitch);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Arranger, voicingsStayInTheirRangeAndKeepCommonTones) {
    for (const char* symbol : {"C", "Am", "F", "G7", "Bbmaj7", "F#m7b5", "D/F#"}) {
        const Chord chord = parseChord(symbol);
        const std::vector<int> notes = voicing(chord, 55, 67);
        ASSERT_EQ(notes.size(), chord.intervals.size()) << symbol;
        for (int p : notes) {
            EXPECT_GE(p, 55) << symbol;
            EXPECT_LE(p, 67) << symbol;
            EXPECT_TRUE(chord.contains(p % 12)) << symbol;
        }
    }
    // C to Am keeps C and E where they were.
    const std::vector<int> c = voicing(parseChord("C"), 55, 67);
    const std::vector<int> am = voicing(parseChord("Am"), 55, 67);
    EXPECT_EQ(c, (std::vector<int>{55, 60, 64}));
    EXPECT_EQ(am, (std::vector<int>{57, 60, 64}));
}

TEST(Arranger, rhythmGridsFollowTheBarsAcrossChordChanges) {
    const std::vector<Chord> chords = progression(0, "C:2 G:2 | F");
    Part part;
    comp(part, chords, "x-.x", {.step = 1, .low = 55, .high = 67, .velocity = 70, .gate = 1.0});
    // Hits on beats 0, 3, 4 and 7: beat 3 takes the G, not the C the grid began on.
    EXPECT_EQ(pitchesAt(part, 0), (std::vector<int>{55, 60, 64}));
    EXPECT_EQ(pitchesAt(part, 3), (std::vector<int>{55, 59, 62}));
    EXPECT_EQ(pitchesAt(part, 4), (std::vector<int>{57, 60, 65}));
    EXPECT_TRUE(pitchesAt(part, 1).empty());
    EXPECT_DOUBLE_EQ(part.notes.front().length, 2);  // 'x-' holds for two steps
    EXPECT_THROW(comp(part, chords, "x?", {}), std::invalid_argument);
}

TEST(Arranger, bassLinesPlayChordDegreesAndLeadIntoTheNextRoot) {
    const std::vector<Chord> chords = progression(0, "C/E:2 Bdim:1 G7:1 | F");
    Part bass;
    bassLine(bass, chords, "R358>.", {.step = 0.5, .low = 28, .velocity = 90, .gate = 1.0});
    // C/E: bass E1, then the chord's own third, fifth and octave of the slash bass.
    EXPECT_EQ(bass.notes[0].pitch, 28);  // E1
    EXPECT_EQ(bass.notes[1].pitch, 40);  // E2: third above the C2 root
    EXPECT_EQ(bass.notes[2].pitch, 43);  // G2
    EXPECT_EQ(bass.notes[3].pitch, 40);  // octave above E1
    EXPECT_EQ(bass.notes[4].pitch, 30);  // '>' in Bdim: F#1, a semitone under the G7's G1
    EXPECT_EQ(bass.notes[5].pitch, 31);
    EXPECT_DOUBLE_EQ(bass.notes[5].beat, 3);
    Part dim;
    bassLine(dim, progression(0, "Bdim"), "5", {.step = 4, .low = 28});
    EXPECT_EQ(dim.notes[0].pitch, 35 + 6);  // a diminished fifth
}

TEST(Arranger, arpeggiosClimbPastTheVoicingByOctaves) {
    Part part;
    arpeggio(part, progression(0, "C"), "12345678",
             {.step = 0.5, .low = 48, .high = 72, .velocity = 60});
    std::vector<int> pitches;
    for (const Note& n : part.notes) pitches.push_back(n.pitch);
    EXPECT_EQ(pitches, (std::vector<int>{48, 52, 55, 60, 64, 67, 72, 64}));  // 76 folds under 72
}

TEST(Arranger, doublingAPartIntoItselfCopiesEachNoteOnce) {
    Part part;
    melody(part, 0, "C5:1 D5:1 E5:2");
    doubleNotes(part, part, 0, 4, -12, 0.5);
    ASSERT_EQ(part.notes.size(), 6u);
    EXPECT_EQ(part.notes[3].pitch, 60);
    EXPECT_EQ(part.notes[3].velocity, 45);
}

TEST(Arranger, humanizingIsRepeatableAndBounded) {
    Part a;
    drumGrid(a, 0, 16, 0.25, 42, "x", 90);
    Part b = a;
    humanize(a, 6);
    humanize(b, 6);
    bool anyChange = false;
    for (std::size_t i = 0; i < a.notes.size(); ++i) {
        EXPECT_EQ(a.notes[i].velocity, b.notes[i].velocity);
        EXPECT_LE(std::abs(a.notes[i].velocity - 90), 6);
        anyChange = anyChange || a.notes[i].velocity != 90;
    }
    EXPECT_TRUE(anyChange);
}

}  // namespace
}  // namespace bc::music
