// Dance 3, a rock tune in E minor: an overdriven-guitar riff alone, then with
// bass and drums, a chorus with a distorted lead over open power chords, and a
// stop-time ending. Its Christmas arrangement (dance 7) opens with celesta and
// tubular bells playing the chorus tune, and keeps sleigh bells and glockenspiel
// over the band.

#include "tools/musicgen/Arranger.h"
#include "tools/musicgen/Gm.h"
#include "tools/musicgen/Notation.h"
#include "tools/musicgen/Songs.h"

namespace bc::music {

namespace {

// Builds the rock dance from one-bar riff strings joined into a guitar part, with a bass and drums
// that follow the same bar plan. Bars 1 to 6 are the riff, 7 to 10 the chorus, 11 the riff again,
// 12 the stops and 13 the last chord. Bar numbers go through `at`, which moves the whole band two
// bars later for Christmas and leaves bars 1 and 2 to the bells. Tempo fitting comes last and pins
// the final chord to a set time.
constexpr std::string_view kRiffA =
    "E2+B2+E3:.5' E2+B2+E3:.5' E2+B2+E3:.5' E2+B2+E3:.5' G2+D3+G3:.5 G2+D3+G3:.5' A2+E3+A3:1 |";
constexpr std::string_view kRiffB =
    "E2+B2+E3:.5' E2+B2+E3:.5' E2+B2+E3:.5' E2+B2+E3:.5' D3+A3+D4:.5 D3+A3+D4:.5' C3+G3+C4:1 |";
constexpr std::string_view kRiffTurn =
    "E2+B2+E3:.5' E2+B2+E3:.5' E2+B2+E3:.5' E2+B2+E3:.5' D3+A3+D4:1 B2+F#3+B3:1 |";
// The bass in bar 12 copies this rhythm, so keep them alike: a beat, half a beat of rest, half a
// beat, then two single beats.
constexpr std::string_view kStops = "E2+B2+E3:1> r:.5 E2+B2+E3:.5' G2+D3+G3:1> A2+E3+A3:1> |";
// Has no closing bar line, unlike the riffs, so it can only stand last when the strings are
// joined.
constexpr std::string_view kLastChord = "E2+B2+E3+B3+E4:4_>";

// Four bars, one for each chorus chord. The Christmas intro repeats the first two as its own text,
// so a change here has to be made there too.
constexpr std::string_view kChorusTune =
    "E5:1 G5:1 E5:.5 D5:.5 C5:1 | D5:1.5 B4:.5 G4:2 |"
    "A4:.5 B4:.5 D5:1 F#5:1 A5:1 | G5:1.5 F#5:.5 E5:2";

}  // namespace

Song rockSong(bool christmas) {
    Song song;
    song.name = christmas ? "baile7" : "baile3";
    song.title = christmas ? "7-Rock-Navidad" : "3-Rock";
    // The Christmas track gets four more seconds to make room for its two extra bars.
    song.coverSeconds = christmas ? 25.5 : 21.5;
    song.bpm = 140;
    // The Christmas arrangement starts with two more bars, its bell intro.
    const int o = christmas ? 2 : 0;
    // Turns a bar of the plain arrangement into a beat: at(7) is beat 24, or beat 32 at Christmas.
    auto at = [o](int b) { return bar(b + o); };
    song.endBeat = at(13) + 4;
    song.tailSeconds = 2.8;

    song.parts = {
        {.name = "rhythm",
         .channel = 0,
         .program = gm::OverdrivenGuitar,
         .volume = 100,
         .pan = 40,
         .reverb = 25},
        {.name = "lead",
         .channel = 1,
         .program = gm::DistortionGuitar,
         .volume = 112,
         .pan = 84,
         .reverb = 50},
        {.name = "bass", .channel = 2, .program = gm::PickedBass, .volume = 108, .reverb = 5},
        {.name = "drums", .channel = kDrumChannel, .bank = kDrumBank, .volume = 122, .reverb = 30},
    };

    Part& rhythm = song.part("rhythm");
    std::string riffs;
    // Each riff ends with a space and a bar line, so plain joining still gives readable notation.
    // The six bars fill at(1) to at(6).
    for (std::string_view bars : {kRiffA, kRiffB, kRiffA, kRiffB, kRiffA, kRiffTurn}) riffs += bars;
    melody(rhythm, at(1), riffs, {.velocity = 100, .gate = 0.9});
    // Here "C5" names a chord of root and fifth, not the note C5 that `melody` would read.
    const std::vector<Chord> chorus = progression(at(7), "C5 | G5 | D5 | E5");
    comp(rhythm, chorus, "X---x-x-", {.step = 0.5, .low = 40, .high = 52, .velocity = 104});
    // The same rhythm an octave higher and softer thickens the chords.
    comp(rhythm, chorus, "X---x-x-", {.step = 0.5, .low = 52, .high = 64, .velocity = 90});
    melody(rhythm, at(11), std::string(kRiffA) + std::string(kStops) + std::string(kLastChord),
           {.velocity = 104, .gate = 0.9});

    Part tune{.name = "tune"};
    melody(tune, at(7), kChorusTune, {.velocity = 100, .gate = 0.95});
    doubleNotes(song.part("lead"), tune, at(7), at(11));
    melody(song.part("lead"), at(13), "E5:4_", {.velocity = 104});

    Part& bass = song.part("bass");
    const BassLine eighths{.step = 0.5, .low = 28, .velocity = 100, .gate = 0.8};
    // Begins one bar after the guitar, which opens alone, and so starts with the chords of kRiffB:
    // two beats of E, then D and C. The last bar follows kRiffTurn.
    bassLine(bass,
             progression(at(2),
                         "E:2 D:1 C:1 | E:2 G:1 A:1 | E:2 D:1 C:1 | E:2 G:1 A:1 |"
                         "E:2 D:1 B:1"),
             "RRRRRRRR", eighths);
    bassLine(bass, progression(at(7), "C | G | D | E"), "R.RRR.RR", eighths);
    bassLine(bass, progression(at(11), "E:2 G:1 A:1"), "RRRRRRRR", eighths);
    melody(bass, at(12), "E1:1 r:.5 E1:.5 G1:1 A1:1 | E1:4_", {.velocity = 108});

    Part& drums = song.part("drums");
    drumGrid(drums, at(1), 4, 0.5, gm::drum::ClosedHat, "x.x.x.x.", 70);  // count-in under the riff
    drumGrid(drums, at(2), 4, 0.5, gm::drum::Kick, "x.x.x.x.", 100);
    drumGrid(drums, at(2), 2, 0.5, gm::drum::Snare, "..x.", 96);
    // The toms walk down over beats three and four: two high hits, two mid, then four on the floor
    // tom. The rests pad each grid to the end of the bar.
    drumGrid(drums, at(2) + 2, 2, 0.25, gm::drum::HighTom, "xx......", 100);
    drumGrid(drums, at(2) + 2.5, 1.5, 0.25, gm::drum::MidTom, "xx....", 100);
    drumGrid(drums, at(2) + 3, 1, 0.25, gm::drum::LowFloorTom, "xxXX", 104);
    // Sixteen beats, the four riff bars before the chorus.
    const double verse = at(7) - at(3);
    drumGrid(drums, at(3), verse, 0.5, gm::drum::Kick, "x..xx.x.", 104);
    drumGrid(drums, at(3), verse, 0.5, gm::drum::Snare, "..x...x.", 104);
    drumGrid(drums, at(3), verse, 0.5, gm::drum::ClosedHat, "XxXxXxXx", 78);
    drumGrid(drums, at(3), 4, 4, gm::drum::Crash, "x", 100, 4);
    drumGrid(drums, at(7), 16, 0.5, gm::drum::Kick, "x.xx..x.", 108);
    drumGrid(drums, at(7), 16, 0.5, gm::drum::Snare, "..x...x.", 108);
    drumGrid(drums, at(7), 16, 0.5, gm::drum::OpenHat, "xxxxxxxx", 74);
    // One step lasts a whole bar, so the crash marks the start of each chorus bar, while the verse
    // has just one, in its first bar.
    drumGrid(drums, at(7), 16, 4, gm::drum::Crash, "x", 104, 4);
    drumGrid(drums, at(11), 4, 0.5, gm::drum::Kick, "x..xx.x.", 104);
    drumGrid(drums, at(11), 4, 0.5, gm::drum::Snare, "..x...x.", 104);
    drumGrid(drums, at(11), 4, 0.5, gm::drum::ClosedHat, "XxXxXxXx", 78);
    // Fills into the chorus and into the ending, then the band stops with the guitar.
    for (int b : {6, 10}) {
        // Two quarter-beat hits on each drum fill beats three and four, getting louder from 100 to
        // 110 on the way into the next section.
        drumGrid(drums, at(b) + 2, 0.5, 0.25, gm::drum::Snare, "xx", 100);
        drumGrid(drums, at(b) + 2.5, 0.5, 0.25, gm::drum::HighTom, "xx", 104);
        drumGrid(drums, at(b) + 3, 0.5, 0.25, gm::drum::MidTom, "xx", 106);
        drumGrid(drums, at(b) + 3.5, 0.5, 0.25, gm::drum::LowFloorTom, "xX", 110);
    }
    drumGrid(drums, at(12), 4, 0.5, gm::drum::Kick, "x..x.xx.", 110);
    // Marks beats one and four, where the first and last of the guitar's stops fall.
    drumGrid(drums, at(12), 4, 0.5, gm::drum::Crash, "x.....x.", 100, 1);
    drumGrid(drums, at(12) + 3, 1, 0.5, gm::drum::Snare, "xX", 110);
    drumGrid(drums, at(13), 4, 4, gm::drum::Crash, "X", 104, 4);
    drumGrid(drums, at(13), 4, 4, gm::drum::Crash2, "X", 100, 4);
    drumGrid(drums, at(13), 4, 4, gm::drum::Kick, "X", 110);

    if (christmas) {
        // Adding parts leaves the `drums` reference valid because `parts` is a deque; the sleigh
        // bells below still use it.
        song.parts.push_back({.name = "celesta",
                              .channel = 3,
                              .program = gm::Celesta,
                              .volume = 120,
                              .pan = 70,
                              .reverb = 70});
        song.parts.push_back({.name = "bells",
                              .channel = 4,
                              .program = gm::TubularBells,
                              .volume = 104,
                              .pan = 56,
                              .reverb = 75});
        song.parts.push_back({.name = "glockenspiel",
                              .channel = 5,
                              .program = gm::Glockenspiel,
                              .volume = 104,
                              .pan = 30,
                              .reverb = 60});
        // The intro sings the first half of the chorus tune on celesta and bells.
        melody(song.part("celesta"), bar(1), "E5:1 G5:1 E5:.5 D5:.5 C5:1 | D5:1.5 B4:.5 G4:2",
               {.velocity = 100});
        // The intro is placed with bar(), not at(), since it fills the two bars before the band
        // enters at bar 3.
        melody(song.part("bells"), bar(1), "C5:4 | G4:2 B4:2", {.velocity = 96, .gate = 1.0});
        // One stroke a bar on the root of each chorus chord.
        melody(song.part("bells"), at(7), "C5:4 | G4:4 | D5:4 | E5:4",
               {.velocity = 96, .gate = 1.0});
        melody(song.part("bells"), at(13), "E5:4", {.velocity = 108, .gate = 1.0});
        doubleNotes(song.part("glockenspiel"), tune, at(7), at(11), 0, 0.9);
        melody(song.part("glockenspiel"), at(13), "E6+B6:4", {.velocity = 96});
        // Runs from the intro to the last chord, 56 beats, so it also joins the bells before the
        // band comes in.
        drumGrid(drums, bar(1), at(13) - bar(1), 0.5, gm::drum::JingleBell, "XxXxXxXx", 88);
    }

    // Comes after the last note is added, so that the Christmas parts are included.
    for (Part& p : song.parts) humanize(p, 6);
    // The plain version puts beat 48 at 20.5 s, about 140.5 bpm; the Christmas one puts beat 56 at
    // 24.5 s, about 137.1 bpm.
    song.fitTempo(at(13), song.coverSeconds - 1.0);
    return song;
}

}  // namespace bc::music
