/*
 * Checks the composed songs as data, before any sound is rendered: their order and titles, MIDI
 * ranges, timing against the dance recordings, and the instruments each scene needs. The tests
 * read one shared list that is built on first use and never changed, walking its songs, their
 * parts and the notes in them. Notes are placed in beats, and Song::seconds turns these into time
 * wherever a test compares with a recording. The last test builds its own Song to check that
 * conversion.
 */
#include "tools/musicgen/Songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/musicgen/Gm.h"

namespace bc::music {
namespace {

// The list lives until the program ends, so the references handed out by song() stay valid in
// every test.
const std::vector<Song>& songs() {
    static const std::vector<Song> all = allSongs();
    return all;
}

const Song& song(const std::string& name) {
    for (const Song& s : songs())
        if (s.name == name) return s;
    // GoogleTest reports the exception as a failure of the running test, so a mistyped name cannot
    // pass unnoticed.
    throw std::runtime_error("no song " + name);
}

// The last note to start: the final chord of a dance track.
double lastOnsetSeconds(const Song& s) {
    // The latest beat is found first and converted once; a song without notes gives beat 0.
    double last = 0;
    for (const Part& p : s.parts)
        for (const Note& n : p.notes) last = std::max(last, n.beat);
    return s.seconds(last);
}

TEST(Songs, theNineTracksComeInThePlayersOrderNamedAfterTheirScenes) {
    const struct {
        const char* name;
        const char* title;
        double cover;
    } expected[] = {
        {"menu", "Menu", 0},
        {"baile1", "1-Piano", 33},
        {"baile2", "2-Matasuegras", 22},
        {"baile3", "3-Rock", 21.5},
        {"baile4", "4-Love is in the air", 50},
        {"baile5", "5-Piano navidad", 33},
        {"baile6", "6-Matasuegra-Navidad", 22},
        {"baile7", "7-Rock-Navidad", 25.5},
        {"baile8", "8-Amor Navidad", 46},
    };
    // This must be an ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(songs().size(), std::size(expected));
    for (std::size_t i = 0; i < songs().size(); ++i) {
        EXPECT_EQ(songs()[i].name, expected[i].name);
        EXPECT_EQ(songs()[i].title, expected[i].title);
        EXPECT_EQ(songs()[i].coverSeconds, expected[i].cover) << expected[i].name;
        EXPECT_EQ(songs()[i].loops, i == 0) << expected[i].name;
    }
}

TEST(Songs, everyPartIsPlayableGeneralMidi) {
    for (const Song& s : songs()) {
        // A MIDI channel plays one program at a time, so two parts sharing one would change each
        // other's instrument. The set starts empty for each song.
        std::set<int> channels;
        for (const Part& p : s.parts) {
            SCOPED_TRACE(s.name + "/" + p.name);
            EXPECT_TRUE(channels.insert(p.channel).second) << "two parts on one channel";
            EXPECT_EQ(p.isDrums(), p.bank == kDrumBank);
            EXPECT_TRUE(p.program >= 0 && p.program < 128);
            for (const Note& n : p.notes) {
                EXPECT_TRUE(n.pitch >= 0 && n.pitch <= 127);
                // Velocity 0 is excluded because MIDI reads a note-on with velocity 0 as a
                // note-off.
                EXPECT_TRUE(n.velocity >= 1 && n.velocity <= 127);
                EXPECT_GT(n.length, 0);
                EXPECT_GE(n.beat, 0);
            }
            // Pitch bend is a 14-bit value, up to 16383; the other controls have 7 bits, up to
            // 127.
            for (const Control& c : p.controls)
                EXPECT_TRUE(c.kind == Control::Kind::PitchBend ? c.value >= 0 && c.value <= 16383
                                                               : c.value >= 0 && c.value <= 127);
        }
    }
}

// For baile2, which covers 22 s, the last note must start between 19 and 21.75 s and the whole
// track must last 24 to 30 s. The looping menu has no recording to fit and is skipped.
TEST(Songs, eachDanceEndsWithinItsRecordingAndRingsOnPastIt) {
    for (const Song& s : songs()) {
        if (s.loops) continue;
        SCOPED_TRACE(s.name);
        // Every note starts while the dance records, the ending not long before the
        // video stops; the track itself rings on a little longer.
        EXPECT_LT(lastOnsetSeconds(s), s.coverSeconds - 0.25);
        EXPECT_GT(lastOnsetSeconds(s), s.coverSeconds - 3.0);
        EXPECT_GE(s.durationSeconds(), s.coverSeconds + 2.0);
        EXPECT_LE(s.durationSeconds(), s.coverSeconds + 8.0);
    }
}

TEST(Songs, theMenuLoopIsAWholeNumberOfBarsWhoseNotesWrapIntoItsStart) {
    const Song& menu = song("menu");
    EXPECT_EQ(std::fmod(menu.endBeat, menu.beatsPerBar), 0.0);
    EXPECT_GE(menu.durationSeconds(), 20.0);
    // Something sounds on the loop's very first beat, so the join is not a gap.
    bool onFirstBeat = false;
    for (const Part& p : menu.parts)
        for (const Note& n : p.notes) onFirstBeat = onFirstBeat || n.beat < 0.05;
    EXPECT_TRUE(onFirstBeat);
    // Notes may ring past the loop's end, but by no more than one bar.
    EXPECT_LE(menu.lastNoteOffBeat(), menu.endBeat + menu.beatsPerBar);
}

TEST(Songs, eachDanceHasTheSoundOfItsScene) {
    using namespace gm;
    // Passes when the song uses at least one of the programs; separate usesProgram checks demand
    // each one.
    const auto anyOf = [](const Song& s, std::initializer_list<int> programs) {
        return std::any_of(programs.begin(), programs.end(),
                           [&](int p) { return s.usesProgram(p); });
    };
    for (const char* name : {"baile1", "baile5"}) {
        EXPECT_TRUE(anyOf(song(name), {AcousticGrandPiano, BrightPiano})) << name;
    }
    for (const char* name : {"baile2", "baile6"}) {
        EXPECT_TRUE(song(name).usesProgram(BrassSection)) << name;
        EXPECT_TRUE(song(name).usesProgram(SynthBrass)) << name;
        EXPECT_TRUE(song(name).usesDrum(drum::Kick)) << name;
    }
    for (const char* name : {"baile3", "baile7"}) {
        EXPECT_TRUE(song(name).usesProgram(OverdrivenGuitar)) << name;
        EXPECT_TRUE(anyOf(song(name), {AcousticBass, FingeredBass, PickedBass, SynthBass})) << name;
        EXPECT_TRUE(song(name).usesDrum(drum::Kick) && song(name).usesDrum(drum::Snare)) << name;
    }
    for (const char* name : {"baile4", "baile8"}) {
        EXPECT_TRUE(anyOf(song(name), {StringEnsemble, SlowStrings})) << name;
        EXPECT_TRUE(song(name).usesProgram(AcousticGrandPiano)) << name;
    }
}

TEST(Songs, christmasVariantsRingBellsCelestaAndSleighBellsThroughout) {
    using namespace gm;
    for (const char* name : {"baile5", "baile6", "baile7", "baile8"}) {
        const Song& s = song(name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(s.usesProgram(TubularBells));
        EXPECT_TRUE(s.usesProgram(Celesta));
        EXPECT_TRUE(s.usesProgram(Glockenspiel));
        // Sleigh bells from the start to the last bars, not a single shake.
        double first = 1e9, last = 0;
        for (const Part& p : s.parts)
            for (const Note& n : p.notes)
                if (p.isDrums() && n.pitch == drum::JingleBell)
                    first = std::min(first, n.beat), last = std::max(last, n.beat);
        EXPECT_LT(s.seconds(first), 1.0);
        EXPECT_GT(s.seconds(last), s.coverSeconds - 6.0);
    }
    // The plain tracks must lack these sounds, which keeps the variants distinct. The glockenspiel
    // is not ruled out here.
    for (const char* name : {"menu", "baile1", "baile2", "baile3", "baile4"}) {
        const Song& s = song(name);
        EXPECT_FALSE(s.usesProgram(TubularBells) || s.usesProgram(Celesta) ||
                     s.usesDrum(drum::JingleBell))
            << name;
    }
}

TEST(Songs, tempoAndSwingTurnBeatsIntoSeconds) {
    Song s;
    s.bpm = 120;
    EXPECT_DOUBLE_EQ(s.seconds(4), 2.0);
    s.swing = 2.0 / 3;  // triplet swing: the off-beat eighth lands two thirds in
    // At 120 bpm a beat lasts 0.5 s, and two thirds of that is 1/3 s. Swing moves the off-beat
    // only; the whole beat stays at 0.5 s.
    EXPECT_DOUBLE_EQ(s.seconds(0.5), 1.0 / 3);
    EXPECT_DOUBLE_EQ(s.seconds(1), 0.5);
    s.swing = 0.5;
    s.tempo = {{4, 0.5}};  // half speed from beat 4
    // Four beats at 0.5 s and two at 1 s.
    EXPECT_DOUBLE_EQ(s.seconds(6), 2.0 + 2.0);
    // Beat 6 now falls at 4 s and has to fall at 2 s, so the base tempo doubles to 240. The
    // slowdown from beat 4 stays: 4 * 0.25 + 2 * 0.5 = 2 s.
    s.fitTempo(6, 2.0);
    EXPECT_DOUBLE_EQ(s.bpm, 240);
    EXPECT_DOUBLE_EQ(s.seconds(6), 2.0);
}

}  // namespace
}  // namespace bc::music
