// Dance 1, a swinging stride piano in G: intro, a tune played twice, a bridge
// through C minor, a turnaround tag and a last held chord. Its Christmas
// arrangement (dance 5) gives the tune to celesta and glockenspiel over the same
// left hand, with tubular bells on the phrases, sleigh bells and a string pad.

#include "tools/musicgen/Arranger.h"
#include "tools/musicgen/Gm.h"
#include "tools/musicgen/Notation.h"
#include "tools/musicgen/Songs.h"

namespace bc::music {

namespace {

constexpr std::string_view kChords =
    "G | D7 |"                           // intro
    "G | C | G | D7 |"                   // tune
    "G | C | G:2 D7:2 | G |"             // tune again, closing
    "C | Cm | G/D:2 E7:2 | A7:2 D7:2 |"  // bridge
    "G:2 E7:2 | A7:2 D7:2 |"             // tag
    "G";                                 // last chord

constexpr std::string_view kTune =
    "D5:.5 E5:.5 G5:.5 A5:.5 B5:.5 D6:.5 B5:.5 G5:.5 | A5:1 F#5:.5 D5:.5 C6:1 r:1 |"
    "B5:1 G5:.5 A5:.5 B5:1 D6:1 | E6:1 C6:.5 D6:.5 E6:1 G5:1 |"
    "D6:.5 C6:.5 B5:.5 A5:.5 G5:1 B5:1 | A5:2 F#5:1 r:1 |"
    "B5:1 G5:.5 A5:.5 B5:1 D6:1 | E6:1 G6:.5 F#6:.5 E6:1 C6:1 |"
    "B5:.5 D6:.5 B5:.5 G5:.5 A5:1 C6:1 | G5:2 r:1 D5:1 |"
    "E5:.5 G5:.5 C6:1 E6:1 C6:1 | Eb5:.5 G5:.5 C6:1 Eb6:1 C6:1 |"
    "B5:1 D6:1 G#5:1 B5:1 | C#6:1 A5:1 C6:1 F#5:1 |"
    "G5:.5 A5:.5 B5:.5 D6:.5 E6:.5 D6:.5 B5:.5 G#5:.5 |"
    "A5:.5 B5:.5 C#6:.5 E6:.5 F#6:.5 E6:.5 D6:.5 C6:.5 |"
    "G5+B5+D6+G6:4_>";

// Stride: a low octave on beats one and three (the fifth on three when the chord
// lasts the whole bar), the chord in the middle of the keyboard on two and four.
void leftHand(Part& part, const std::vector<Chord>& chords, int velocity) {
    for (const Chord& c : chords) {
        const std::vector<Chord> one{c};
        const std::string_view grid = c.length >= 4 ? "R.5." : "R.";
        bassLine(part, one, grid, {.step = 1, .low = 31, .velocity = velocity, .gate = 0.8});
        bassLine(part, one, grid, {.step = 1, .low = 43, .velocity = velocity - 12, .gate = 0.8});
        comp(part, one, c.length >= 4 ? ".x.x" : ".x",
             {.step = 1, .low = 52, .high = 64, .velocity = velocity - 16, .gate = 0.6});
    }
}

}  // namespace

Song pianoSong(bool christmas) {
    Song song;
    song.name = christmas ? "baile5" : "baile1";
    song.title = christmas ? "5-Piano navidad" : "1-Piano";
    song.coverSeconds = 33;
    song.swing = 0.6;
    song.bpm = 120;
    song.tempo = {{bar(16) + 2, 0.9}, {bar(17), 0.8}};
    song.endBeat = bar(17) + 4;
    song.tailSeconds = 3.0;

    song.parts = {
        {.name = "right",
         .channel = 0,
         .program = gm::BrightPiano,
         .volume = 108,
         .pan = 70,
         .reverb = 45},
        {.name = "left",
         .channel = 1,
         .program = gm::AcousticGrandPiano,
         .volume = 84,
         .pan = 54,
         .reverb = 45},
        {.name = "drums", .channel = kDrumChannel, .bank = kDrumBank, .volume = 78, .reverb = 35},
    };
    const std::vector<Chord> chords = progression(bar(1), kChords);
    Part tune{.name = "tune"};
    melody(tune, bar(1), kTune, {.velocity = 92, .gate = 0.9});
    // The stride stops on the last chord, which the left hand holds with the pedal down.
    leftHand(song.part("left"), {chords.begin(), chords.end() - 1}, christmas ? 74 : 86);
    melody(song.part("left"), bar(17), "G1+G2+D3+G3:4_>", {.velocity = christmas ? 74 : 86});
    song.part("left").controls.push_back({bar(17), Control::Kind::Controller, 64, 127});

    Part& right = song.part("right");
    if (!christmas) {
        doubleNotes(right, tune, bar(1), bar(18));
        // The tune's second time and the tag are played in octaves.
        doubleNotes(right, tune, bar(7), bar(11), -12, 0.7);
        doubleNotes(right, tune, bar(15), bar(17), -12, 0.7);
    } else {
        // Celesta carries the tune, glockenspiel joins it, the piano's right hand
        // comes back for the bridge.
        song.parts.push_back({.name = "celesta",
                              .channel = 2,
                              .program = gm::Celesta,
                              .volume = 96,
                              .pan = 76,
                              .reverb = 60});
        song.parts.push_back({.name = "glockenspiel",
                              .channel = 3,
                              .program = gm::Glockenspiel,
                              .volume = 84,
                              .pan = 40,
                              .reverb = 60});
        song.parts.push_back({.name = "bells",
                              .channel = 4,
                              .program = gm::TubularBells,
                              .volume = 96,
                              .pan = 64,
                              .reverb = 70});
        song.parts.push_back({.name = "strings",
                              .channel = 5,
                              .program = gm::StringEnsemble,
                              .volume = 104,
                              .pan = 64,
                              .reverb = 70});
        doubleNotes(song.part("celesta"), tune, bar(1), bar(18));
        doubleNotes(song.part("glockenspiel"), tune, bar(7), bar(11), 0, 0.8);
        doubleNotes(song.part("glockenspiel"), tune, bar(15), bar(18), 0, 0.8);
        doubleNotes(song.part("right"), tune, bar(11), bar(18), -12, 0.75);
        melody(song.part("bells"), bar(1),
               "G4:4 | D5:4 | G4:4 | r:4 | r:4 | r:4 | G4:4 | r:4 | r:4 | r:4 | C5:4 | r:4 |"
               "r:4 | r:4 | G4:4 | r:4 | G4:4",
               {.velocity = 88, .gate = 1.0});
        pad(song.part("strings"),
            progression(bar(11),
                        "C | Cm | G/D:2 E7:2 | A7:2 D7:2 |"
                        "G:2 E7:2 | A7:2 D7:2 | G"),
            55, 67, 60);
        swell(song.part("strings"), bar(11), bar(15), 70, 120);
    }

    Part& drums = song.part("drums");
    const int kit = christmas ? 70 : 80;
    drumGrid(drums, bar(2) + 3, 1, 0.5, gm::drum::Snare, "ox", kit);  // pickup into the tune
    drumGrid(drums, bar(3), bar(16) - bar(3), 0.5, gm::drum::Kick, "x...x...", kit);
    drumGrid(drums, bar(3), bar(16) - bar(3), 0.5, gm::drum::SideStick, "..x...x.", kit);
    drumGrid(drums, bar(3), bar(16) - bar(3), 0.5, gm::drum::PedalHat, "..x...x.", kit - 10);
    if (christmas) {
        drumGrid(drums, bar(1), bar(17), 0.5, gm::drum::JingleBell, "xoxoxoxo", 84);
        drumGrid(drums, bar(11), bar(16) - bar(11), 0.5, gm::drum::Ride, "x.xxx.xx", kit - 12);
    } else {
        drumGrid(drums, bar(3), bar(16) - bar(3), 0.5, gm::drum::Ride, "x.xxx.xx", kit - 4);
    }
    // The tag slows down over a snare run into the last chord.
    drumGrid(drums, bar(16), 4, 0.5, gm::drum::Snare, "x.x.xxxx", kit);
    drumGrid(drums, bar(16), 4, 1, gm::drum::Kick, "x.x.", kit);
    drumGrid(drums, bar(17), 4, 4, gm::drum::Crash, "x", kit + 4, 4);
    drumGrid(drums, bar(17), 4, 4, gm::drum::Kick, "x", kit + 8);

    for (Part& p : song.parts) humanize(p, 6);
    // The last chord lands a second before the dance's recording stops.
    song.fitTempo(bar(17), song.coverSeconds - 1.0);
    return song;
}

}  // namespace bc::music
