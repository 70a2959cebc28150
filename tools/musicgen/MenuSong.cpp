// The menu music: sixteen bars in F major that end on a turnaround into their own
// first bar, so the track loops without a seam. Marimba tune, flute in the
// second half, electric piano, pizzicato strings, bass and light drums.

#include "tools/musicgen/Arranger.h"
#include "tools/musicgen/Gm.h"
#include "tools/musicgen/Notation.h"
#include "tools/musicgen/Songs.h"

namespace bc::music {

Song menuSong() {
    Song song;
    song.name = "menu";
    song.title = "Menu";
    song.bpm = 108;
    song.loops = true;
    song.endBeat = bar(17);

    song.parts = {
        {.name = "marimba",
         .channel = 0,
         .program = gm::Marimba,
         .volume = 112,
         .pan = 72,
         .reverb = 50},
        {.name = "flute",
         .channel = 1,
         .program = gm::Flute,
         .volume = 78,
         .pan = 52,
         .reverb = 60},
        {.name = "keys",
         .channel = 2,
         .program = gm::ElectricPiano,
         .volume = 92,
         .pan = 44,
         .reverb = 45,
         .chorus = 40},
        {.name = "pizz",
         .channel = 3,
         .program = gm::PizzicatoStrings,
         .volume = 96,
         .pan = 88,
         .reverb = 55},
        {.name = "bass", .channel = 4, .program = gm::FingeredBass, .volume = 100, .reverb = 10},
        {.name = "drums", .channel = kDrumChannel, .bank = kDrumBank, .volume = 106, .reverb = 30},
    };
    Part& lead = song.part("marimba");
    const std::vector<Chord> a = progression(bar(1), "F | Dm | Bb | C | F | Am | Bb | C7");
    const std::vector<Chord> b = progression(bar(9), "Dm | Bb | F | C | Dm | Bb | Gm7 | C7");

    melody(lead, bar(1),
           "C5:.5 F5:.5 A5:1 G5:.5 F5:.5 G5:1 | A5:1.5 F5:.5 D5:2 |"
           "D5:.5 F5:.5 Bb5:1 A5:.5 G5:.5 F5:1 | G5:3 r:1 |"
           "C5:.5 F5:.5 A5:1 G5:.5 F5:.5 C6:1 | C6:1.5 A5:.5 E5:2 |"
           "F5:.5 G5:.5 A5:.5 Bb5:.5 D6:1 C6:.5 Bb5:.5 | Bb5:1 G5:1 E5:1 C5:1",
           {.velocity = 96});
    melody(lead, bar(9),
           "D6:1 C6:.5 A5:.5 F5:1 A5:1 | Bb5:1.5 A5:.5 G5:1 F5:1 |"
           "A5:.5 G5:.5 F5:.5 G5:.5 A5:1 C6:1 | G5:3 r:1 |"
           "D6:1 C6:.5 A5:.5 F5:1 D6:1 | D6:1.5 C6:.5 Bb5:1 D6:1 |"
           "Bb5:1 A5:.5 G5:.5 F5:1 D5:1 | E5:1 G5:1 Bb5:1.5 r:.5",
           {.velocity = 100});
    doubleNotes(song.part("flute"), lead, bar(9), bar(17), -12, 0.8);

    // Electric piano on a 3-3-2 figure; pizzicato arpeggios lift the second half.
    const Comping keys{.step = 0.5, .low = 53, .high = 65, .velocity = 58};
    comp(song.part("keys"), a, "x..x..x.", keys);
    comp(song.part("keys"), b, "x..x..x.", keys);
    arpeggio(song.part("pizz"), b, "1.3.2.4.",
             {.step = 0.5, .low = 62, .high = 84, .velocity = 70});

    // The bass walks its last bar up to the loop's first F.
    const BassLine line{.step = 0.5, .low = 31, .velocity = 96};
    bassLine(song.part("bass"), a, "R-.R5-8-", line);
    bassLine(song.part("bass"), progression(bar(9), "Dm | Bb | F | C | Dm | Bb | Gm7"), "R-.R5-8-",
             line);
    melody(song.part("bass"), bar(16), "C2:1 C2:.5 G1:.5 Bb1:1 E2:1", {.velocity = 96});

    Part& drums = song.part("drums");
    drumGrid(drums, bar(1), bar(17), 0.25, gm::drum::Kick, "x.......x.x.....", 92);
    drumGrid(drums, bar(1), bar(9), 0.25, gm::drum::SideStick, "....x.......x...", 80);
    drumGrid(drums, bar(9), bar(16) - bar(9), 0.25, gm::drum::Clap, "....x.......x...", 78);
    drumGrid(drums, bar(1), bar(17), 0.25, gm::drum::Maracas, "x.o.x.o.x.o.x.o.", 60);
    drumGrid(drums, bar(1), bar(9), 0.25, gm::drum::ClosedHat, "..x...x...x...x.", 62);
    drumGrid(drums, bar(9), bar(16) - bar(9), 0.25, gm::drum::ClosedHat, "x.x.x.x.x.x.x.x.", 62);
    drumGrid(drums, bar(9), 4, 4, gm::drum::Crash, "x", 70, 4);
    // A small fill hands the last bar back to the first.
    drumGrid(drums, bar(16), 2, 0.25, gm::drum::ClosedHat, "x.x.x.x.", 62);
    drumGrid(drums, bar(16), 2, 0.25, gm::drum::Clap, "....x...", 78);
    drumGrid(drums, bar(16) + 2, 1, 0.25, gm::drum::HighTom, "x.x.", 84);
    drumGrid(drums, bar(16) + 3, 0.5, 0.25, gm::drum::MidTom, "xx", 88);
    drumGrid(drums, bar(16) + 3.5, 0.5, 0.25, gm::drum::LowTom, "xx", 92);

    for (Part& p : song.parts) humanize(p, 6);
    return song;
}

}  // namespace bc::music
