// Dance 2, "matasuegras", the party blower: a four-on-the-floor party tune in
// B flat with brass and synth-brass stabs, a trumpet tune, octave synth bass and
// party-horn honks that bend up like a blower unrolling. Its Christmas
// arrangement (dance 6) adds sleigh bells, glockenspiel, celesta and tubular bells.

#include "tools/musicgen/Arranger.h"
#include "tools/musicgen/Gm.h"
#include "tools/musicgen/Notation.h"
#include "tools/musicgen/Songs.h"

namespace bc::music {

namespace {

// Turns two pieces of text, the chords and the tune, into a Song laid out over thirteen bars of
// four beats. One chord progression, cut by bar range, feeds the stabs, the bass and the Christmas
// arpeggio, while the tune is read once into a scratch part and copied to the instruments that
// play it. The parts list has to be filled before anything looks a part up by name. Humanizing and
// tempo fitting come last, when the notes are all in place.
constexpr std::string_view kChords =
    "Bb | F |"                         // intro: stabs and horns
    "Bb | Gm | Eb | F |"               // trumpet tune
    "Eb | F | Dm:2 Gm:2 | Eb:2 F:2 |"  // brass answer
    "Bb:2 Bb/D:2 | Eb:2 F:2 |"         // outro
    "Bb";                              // last hit

// Placed at bar 3, so its eleven bars end on the last hit in bar 13. Each bar has to add up to
// four beats to stay on its chords: the first is .5+.5+.5+1+.5+1 = 4.
constexpr std::string_view kTune =
    "F5:.5 F5:.5 D5:.5 F5:1 G5:.5 F5:1 | D5:.5 D5:.5 Bb4:.5 D5:1 Eb5:.5 D5:1 |"
    "Eb5:.5 G5:.5 Bb5:.5 G5:.5 Eb5:.5 G5:.5 Bb5:1 | A5:1.5 G5:.5 F5:1 r:1 |"
    "Bb5:1 G5:.5 Bb5:1 G5:.5 Eb5:1 | C6:1 A5:.5 C6:1 A5:.5 F5:1 |"
    "D6:.5 C6:.5 A5:1 Bb5:.5 A5:.5 G5:1 | G5:.5 Bb5:.5 Eb6:1 F5:.5 A5:.5 C6:1 |"
    "D6:.5' r:.5 D6:.5' r:.5 Bb5:.5 C6:.5 D6:1 | Eb6:1 D6:.5 Eb6:.5 F6:1.5 r:.5 |"
    "Bb5+D6+F6:3> r:1";

// A party-blower honk: the note starts flat, rises to pitch and sags at its end.
void honk(Part& horn, double beat, double length, int pitch) {
    horn.notes.push_back({beat, length, pitch, 112});
    bend(horn, beat, beat + 0.3, -2.0, 0.0);
    bend(horn, beat + length - 0.25, beat + length, 0.0, -1.0);
    // A pitch bend stays on its channel until another replaces it, so this brings the horn back to
    // centre once the note has ended. The next honk has to start more than 0.02 beat after this
    // one, or the reset would land inside its rise.
    bend(horn, beat + length + 0.01, beat + length + 0.02, 0.0, 0.0);
}

}  // namespace

Song partySong(bool christmas) {
    Song song;
    song.name = christmas ? "baile6" : "baile2";
    song.title = christmas ? "6-Matasuegra-Navidad" : "2-Matasuegras";
    song.coverSeconds = 22;
    song.bpm = 136;
    // The last chord lasts three beats, so the music ends at beat 48 + 3 = 51.
    song.endBeat = bar(13) + 3;
    song.tailSeconds = 2.6;

    // Each part has its own channel, because program, mix and pitch bend are set per channel. The
    // horn uses the same program as the synth brass but not its channel, or its honks would bend
    // the stabs too.
    song.parts = {
        {.name = "trumpet",
         .channel = 0,
         .program = gm::Trumpet,
         .volume = 122,
         .pan = 60,
         .reverb = 40},
        {.name = "brass",
         .channel = 1,
         .program = gm::BrassSection,
         .volume = 100,
         .pan = 76,
         .reverb = 35},
        {.name = "synthbrass",
         .channel = 2,
         .program = gm::SynthBrass,
         .volume = 66,
         .pan = 48,
         .reverb = 30,
         .chorus = 30},
        {.name = "horn",
         .channel = 3,
         .program = gm::SynthBrass,
         .volume = 100,
         .pan = 84,
         .reverb = 40},
        {.name = "trombone",
         .channel = 4,
         .program = gm::Trombone,
         .volume = 90,
         .pan = 44,
         .reverb = 40},
        {.name = "bass", .channel = 5, .program = gm::SynthBass, .volume = 104, .reverb = 5},
        {.name = "drums", .channel = kDrumChannel, .bank = kDrumBank, .volume = 100, .reverb = 25},
    };
    const std::vector<Chord> chords = progression(bar(1), kChords);
    // Picks the chords that begin in bars `from` up to but not including `to`, so neighbouring
    // sections share no chord.
    auto section = [&](int from, int to) {
        std::vector<Chord> out;
        for (const Chord& c : chords)
            if (c.beat >= bar(from) && c.beat < bar(to)) out.push_back(c);
        return out;
    };

    // A scratch part that is never added to the song: it is only the source that other parts copy
    // from.
    Part tune{.name = "tune"};
    melody(tune, bar(3), kTune, {.velocity = 100, .gate = 0.85});
    doubleNotes(song.part("trumpet"), tune, bar(3), bar(14));
    // The trombone joins for the brass answer and the outro, an octave below the trumpet.
    doubleNotes(song.part("trombone"), tune, bar(7), bar(13), -12, 0.85);

    // Stabs: hits with the kick in the intro, off-beats under the trumpet, a 3-3-2
    // under the brass answer, straight quarters into the end.
    const Comping high{.step = 0.5, .low = 65, .high = 77, .velocity = 96, .gate = 0.5};
    const Comping low{.step = 0.5, .low = 53, .high = 65, .velocity = 88, .gate = 0.5};
    struct Stabs {
        int from, to;
        std::string_view grid;
    };
    // The four ranges meet without gaps and cover bars 1 to 12; bar 13 is handled on its own
    // below.
    for (const Stabs& s : {Stabs{1, 3, "X..X..X.X.X.XXX."}, Stabs{3, 7, ".x.x.x.x"},
                           Stabs{7, 11, "x..x..x."}, Stabs{11, 13, "X.X.X.X."}}) {
        comp(song.part("brass"), section(s.from, s.to), s.grid, high);
        comp(song.part("synthbrass"), section(s.from, s.to), s.grid, low);
    }
    // The hit and its five dashes span six half beats, the same three beats as the tune's last
    // chord.
    comp(song.part("brass"), section(13, 14), "X-----..", high);
    comp(song.part("synthbrass"), section(13, 14), "X-----..", low);

    Part& horn = song.part("horn");
    honk(horn, bar(1), 1.0, 70);
    honk(horn, bar(2) + 2, 0.5, 70);
    honk(horn, bar(2) + 3, 0.75, 74);
    honk(horn, bar(6) + 3, 0.75, 77);
    honk(horn, bar(12) + 3.5, 0.5, 77);
    // Enters half a beat after the last hit and stops with it: 0.5 + 2.5 = 3 beats.
    honk(horn, bar(13) + 0.5, 2.5, 82);

    // Stops before bar 13, where the held root below takes over.
    bassLine(song.part("bass"), section(1, 13), "R8R8R8R8",
             {.step = 0.5, .low = 33, .velocity = 100, .gate = 0.6});
    melody(song.part("bass"), bar(13), "Bb1:3_ r:1", {.velocity = 110});

    // This reference is used again after the Christmas parts are added, which works because
    // `parts` is a deque; in a vector, push_back could leave it dangling.
    Part& drums = song.part("drums");
    // Hits on the same half beats as the intro's brass grid, so change the two together.
    drumGrid(drums, bar(1), 8, 0.5, gm::drum::Kick, "x..x..x.x.x.xxx.", 100);
    drumGrid(drums, bar(2), 4, 0.25, gm::drum::Snare, "x.x.x.x.xxxxXXXX", 84);
    drumGrid(drums, bar(1), 8, 4, gm::drum::LongWhistle, "x.", 96, 1);
    // Sixteen quarter-beat steps make one bar, so hits on steps 0, 4, 8 and 12 fall on the four
    // beats.
    drumGrid(drums, bar(3), bar(13) - bar(3), 0.25, gm::drum::Kick, "x...x...x...x...", 104);
    drumGrid(drums, bar(3), bar(13) - bar(3), 0.25, gm::drum::Clap, "....x.......x...", 96);
    drumGrid(drums, bar(3), bar(13) - bar(3), 0.25, gm::drum::OpenHat, "..x...x...x...x.", 80);
    // Leaves empty the step in the middle of each beat, where the open hat plays.
    drumGrid(drums, bar(3), bar(13) - bar(3), 0.25, gm::drum::ClosedHat, "xo.oxo.oxo.oxo.o", 74);
    drumGrid(drums, bar(7), bar(13) - bar(7), 0.25, gm::drum::Tambourine, "oxoxoxoxoxoxoxox", 70);
    // Fills the second half of bar 10 and leads into the outro at bar 11.
    drumGrid(drums, bar(10) + 2, 2, 0.25, gm::drum::Snare, "xxxxXXXX", 86);
    for (int b : {3, 7, 11}) drumGrid(drums, bar(b), 4, 4, gm::drum::Crash, "x", 96, 4);
    drumGrid(drums, bar(13), 4, 4, gm::drum::Crash, "X", 100, 4);
    drumGrid(drums, bar(13), 4, 4, gm::drum::Kick, "X", 100);
    drumGrid(drums, bar(13), 4, 4, gm::drum::LongWhistle, "x", 100, 2);

    if (christmas) {
        song.parts.push_back({.name = "glockenspiel",
                              .channel = 6,
                              .program = gm::Glockenspiel,
                              .volume = 92,
                              .pan = 30,
                              .reverb = 55});
        song.parts.push_back({.name = "celesta",
                              .channel = 7,
                              .program = gm::Celesta,
                              .volume = 100,
                              .pan = 96,
                              .reverb = 55});
        song.parts.push_back({.name = "bells",
                              .channel = 8,
                              .program = gm::TubularBells,
                              .volume = 100,
                              .pan = 64,
                              .reverb = 70});
        doubleNotes(song.part("glockenspiel"), tune, bar(3), bar(14), 0, 0.85);
        arpeggio(song.part("celesta"), section(3, 11), "13243424",
                 {.step = 0.5, .low = 70, .high = 94, .velocity = 76});
        // The rests hold the place between strokes: the bells ring in bars 1, 2, 3, 7, 11 and 13,
        // on the root of each bar's chord.
        melody(song.part("bells"), bar(1),
               "Bb4:4 | F4:4 | Bb4:4 | r:4 | r:4 | r:4 | Eb5:4 | r:4 | r:4 | r:4 | Bb4:4 | r:4 |"
               "Bb4:3 r:1",
               {.velocity = 96, .gate = 1.0});
        drumGrid(drums, bar(1), bar(13) - bar(1), 0.25, gm::drum::JingleBell, "xoxoxoxoxoxoxoxo",
                 90);
        drumGrid(drums, bar(13), 1, 0.25, gm::drum::JingleBell, "Xxxx", 90);
    }

    for (Part& p : song.parts) humanize(p, 6);
    // Puts bar 13 at 21 s. At 136 bpm its 48 beats would take about 21.18 s, so the tempo rises to
    // about 137.1.
    song.fitTempo(bar(13), song.coverSeconds - 1.0);
    return song;
}

}  // namespace bc::music
