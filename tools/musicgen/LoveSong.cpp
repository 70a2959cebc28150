// Dance 4, a love song in D: soft piano arpeggios and a piano tune for the verse,
// the strings taking the tune over for the chorus, a gentle kit, and an ending
// that slows into the last chord. Its Christmas arrangement (dance 8) is a verse
// shorter; celesta sings the verse, a choir joins the strings, glockenspiel
// doubles the chorus and tubular bells and sleigh bells mark it.

#include "tools/musicgen/Arranger.h"
#include "tools/musicgen/Gm.h"
#include "tools/musicgen/Notation.h"
#include "tools/musicgen/Songs.h"

namespace bc::music {

namespace {

// Builds the whole song as note data, in one of two arrangements picked by a flag. The chord and
// melody texts are parsed first, while a running bar counter fixes where verse, chorus and ending
// start. The resulting chord list and two scratch tunes then feed the accompaniment and melody
// parts. The part-filling calls take their ranges from those bar numbers, so the form has to be
// settled before them. Humanising and tempo fitting come last, once the notes are in place.
constexpr std::string_view kIntroChords = "D | G/D";
// Chords and tune are parallel tables: entry i of both must cover the same bars, here four, two
// and two. The loop in loveSong reads exactly three entries, so a new section also needs its bound
// raised.
constexpr std::string_view kVerseChords[] = {"D | A/C# | Bm | G", "D | A/C#", "G | A"};
constexpr std::string_view kVerseTune[] = {
    "A4:1 D5:1 F#5:1.5 E5:.5 | E5:2 C#5:1 A4:1 | D5:1 F#5:1 B5:1.5 A5:.5 | G5:1.5 F#5:.5 D5:2",
    "A4:1 D5:1 F#5:1.5 E5:.5 | E5:1.5 F#5:.5 E5:1 C#5:1", "D5:1 E5:1 G5:1 B5:1 | A5:3 r:1"};
constexpr std::string_view kChorusChords = "G | A | F#m | Bm | G | A | Em7 | A7";
constexpr std::string_view kChorusTune =
    "D6:2 B5:1 G5:1 | C#6:2 A5:1 E5:1 | F#5:1 A5:1 C#6:1.5 B5:.5 | B5:2 A5:1 F#5:1 |"
    "G5:1 B5:1 D6:1.5 E6:.5 | E6:2 C#6:1 A5:1 | B5:1 D6:1 G5:1 E5:1 | C#6:2 A5:1 G5:1";
// The second bar is split so that the tune's D6 sits on Asus4 (A, D, E) and its C#6 on the plain A
// (A, C#, E).
constexpr std::string_view kEndingChords = "G | Asus4:2 A:2 | D";
constexpr std::string_view kEndingTune = "F#5:1 G5:1 B5:1 D6:1 | D6:2 C#6:2 | D6:4_";

// Works on its own copy of a, so the caller has to assign the result. The chords keep argument
// order, which must therefore be their order in time.
std::vector<Chord> join(std::vector<Chord> a, const std::vector<Chord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

Song loveSong(bool christmas) {
    Song song;
    song.name = christmas ? "baile8" : "baile4";
    song.title = christmas ? "8-Amor Navidad" : "4-Love is in the air";
    song.coverSeconds = christmas ? 46 : 50;
    song.bpm = 96;
    song.tailSeconds = 3.5;

    song.parts = {
        {.name = "piano",
         .channel = 0,
         .program = gm::AcousticGrandPiano,
         .volume = 118,
         .pan = 58,
         .reverb = 60},
        {.name = "arpeggio",
         .channel = 1,
         .program = gm::AcousticGrandPiano,
         .volume = 108,
         .pan = 70,
         .reverb = 60},
        {.name = "strings",
         .channel = 2,
         .program = gm::StringEnsemble,
         .volume = 104,
         .pan = 60,
         .reverb = 70},
        {.name = "pad",
         .channel = 3,
         .program = gm::SlowStrings,
         .volume = 84,
         .pan = 68,
         .reverb = 75},
        {.name = "bass", .channel = 4, .program = gm::FingeredBass, .volume = 92, .reverb = 15},
        {.name = "drums", .channel = kDrumChannel, .bank = kDrumBank, .volume = 74, .reverb = 45},
    };

    // The form, bar by bar: intro, verse (a part of it cut in the Christmas one),
    // chorus, ending. `b` walks the bars.
    int b = 1;
    std::vector<Chord> chords = progression(bar(b), kIntroChords);
    // The bar counts for intro, chorus and ending are written by hand; changing the length of one
    // of those texts means changing its count too.
    b += 2;
    const int verseStart = b;
    // A scratch part that is not added to song.parts; its notes are heard only through the
    // doubleNotes calls below.
    Part verseTune{.name = "verse"};
    for (int i = 0; i < 3; ++i) {
        // Skipping leaves b alone, so the third section closes up behind the first: the verse
        // fills bars 3 to 8 here and 3 to 10 in the full form.
        if (christmas && i == 1) continue;
        const std::vector<Chord> part = progression(bar(b), kVerseChords[i]);
        melody(verseTune, bar(b), kVerseTune[i], {.velocity = 92, .gate = 0.95});
        // Length in bars is the end of the last chord minus the start of the first, over 4 beats:
        // 16 / 4 = 4 for the first entry, 8 / 4 = 2 for the others.
        b += static_cast<int>(part.back().beat + part.back().length - part.front().beat) / 4;
        chords = join(chords, part);
    }
    const int chorusStart = b;
    chords = join(chords, progression(bar(b), kChorusChords));
    Part chorusTune{.name = "chorus"};
    melody(chorusTune, bar(b), kChorusTune, {.velocity = 92, .gate = 1.0});
    b += 8;
    const int endingStart = b;
    chords = join(chords, progression(bar(b), kEndingChords));
    // The ending goes into the same scratch part as the chorus, so one doubleNotes range up to
    // last + 1 takes in both.
    melody(chorusTune, bar(b), kEndingTune, {.velocity = 88, .gate = 1.0});
    const int last = b + 2;
    song.endBeat = bar(last) + 4;
    song.tempo = {{bar(endingStart), 0.94}, {bar(endingStart + 1), 0.86}, {bar(last), 0.78}};

    // Picks chords by their starting beat, with `to` left out. A chord begun before `from` and
    // still sounding would be missed, but here every bar opens with a chord of its own.
    auto span = [&](int from, int to) {
        std::vector<Chord> out;
        for (const Chord& c : chords)
            if (c.beat >= bar(from) && c.beat < bar(to)) out.push_back(c);
        return out;
    };

    // Piano: a rolling arpeggio under everything, the tune in the verse.
    Part& arp = song.part("arpeggio");
    // Stops before the last bar, which the next call fills with one held chord. The pedal call
    // gets every chord, the last included.
    arpeggio(arp, span(1, last), "13456543", {.step = 0.5, .low = 50, .high = 81, .velocity = 58});
    melody(arp, bar(last), "D2+D3+A3+D4+F#4:4_", {.velocity = 70});
    pedal(arp, chords);
    // In the Christmas arrangement the celesta has this tune and the piano part stays empty.
    if (!christmas) doubleNotes(song.part("piano"), verseTune, bar(verseStart), bar(chorusStart));

    // Strings: a pad from the verse's second half, the tune from the chorus on.
    Part& strings = song.part("strings");
    doubleNotes(strings, chorusTune, bar(chorusStart), bar(last + 1));
    doubleNotes(strings, chorusTune, bar(chorusStart + 4), bar(last + 1), -12, 0.8);
    swell(strings, bar(chorusStart), bar(chorusStart + 4), 90, 118);
    swell(strings, bar(endingStart + 1), bar(last) + 4, 118, 80);
    Part& padPart = song.part("pad");
    // The intro gets a soft pad too, so the music is there from the first beat.
    pad(padPart, span(1, verseStart), 54, 66, 60);
    swell(padPart, bar(1), bar(verseStart), 70, 40);
    pad(padPart, span(chorusStart - 2, last + 1), 54, 66, 70);
    // Picks up at the 40 where the intro's swell ended, so the level does not jump when the pad
    // returns after its rest.
    swell(padPart, bar(chorusStart - 2), bar(chorusStart), 40, 110);

    bassLine(song.part("bass"), span(verseStart, chorusStart), "R-----5-",
             {.step = 0.5, .low = 33, .velocity = 80, .gate = 0.95});
    bassLine(song.part("bass"), span(chorusStart, last), "R--R--5-",
             {.step = 0.5, .low = 33, .velocity = 88, .gate = 0.95});
    melody(song.part("bass"), bar(last), "D2:4_", {.velocity = 88});

    Part& drums = song.part("drums");
    const double chorusBeats = bar(endingStart) - bar(chorusStart);
    // Two bars: 8 / 0.5 = 16 steps, so the eight-cell grid plays twice. Its ghost hits come out at
    // 70 * 55 / 100 = 38.
    drumGrid(drums, bar(chorusStart - 2), 8, 0.5, gm::drum::Shaker, "xoxoxoxo", 70);
    drumGrid(drums, bar(chorusStart - 2), 8, 4, gm::drum::Kick, "x", 70);
    // Eight half-beat cells make one bar, so the kick falls on beats 1, 3 and 4 and the side stick
    // on 2 and 4.
    drumGrid(drums, bar(chorusStart), chorusBeats, 0.5, gm::drum::Kick, "x...x.x.", 84);
    drumGrid(drums, bar(chorusStart), chorusBeats, 0.5, gm::drum::SideStick, "..x...x.", 80);
    drumGrid(drums, bar(chorusStart), chorusBeats, 0.5, gm::drum::ClosedHat, "xoxoxoxo", 66);
    // A length equal to the step gives a single hit.
    drumGrid(drums, bar(chorusStart), 4, 4, gm::drum::Crash, "x", 70, 4);
    drumGrid(drums, bar(endingStart), 8, 1, gm::drum::Ride, "xooo", 62, 1);
    drumGrid(drums, bar(endingStart), 8, 4, gm::drum::Kick, "x", 74);
    drumGrid(drums, bar(last), 4, 4, gm::drum::Crash, "x", 62, 4);

    if (christmas) {
        song.parts.push_back({.name = "celesta",
                              .channel = 5,
                              .program = gm::Celesta,
                              .volume = 120,
                              .pan = 76,
                              .reverb = 70});
        song.parts.push_back({.name = "choir",
                              .channel = 6,
                              .program = gm::ChoirAahs,
                              .volume = 80,
                              .pan = 52,
                              .reverb = 80});
        song.parts.push_back({.name = "bells",
                              .channel = 7,
                              .program = gm::TubularBells,
                              .volume = 98,
                              .pan = 64,
                              .reverb = 80});
        song.parts.push_back({.name = "glockenspiel",
                              .channel = 8,
                              .program = gm::Glockenspiel,
                              .volume = 112,
                              .pan = 36,
                              .reverb = 70});
        // The intro rings in on bells and celesta.
        melody(song.part("celesta"), bar(1), "F#5:1 A5:1 D6:1 A5:1 | G5:1 B5:1 D6:1 B5:1",
               {.velocity = 84});
        doubleNotes(song.part("celesta"), verseTune, bar(verseStart), bar(chorusStart));
        melody(song.part("bells"), bar(1), "D5:4 | D5:4", {.velocity = 92, .gate = 1.0});
        // Both bars open on a G chord, so G4 is their root, as D5 is the root of the final chord.
        for (int p : {chorusStart, chorusStart + 4})
            melody(song.part("bells"), bar(p), "G4:4", {.velocity = 96, .gate = 1.0});
        melody(song.part("bells"), bar(last), "D5:4", {.velocity = 100, .gate = 1.0});
        pad(song.part("choir"), span(chorusStart, last + 1), 62, 74, 66);
        doubleNotes(song.part("glockenspiel"), chorusTune, bar(chorusStart), bar(last + 1), 0, 0.9);
        drumGrid(drums, bar(1), bar(chorusStart) - bar(1), 1, gm::drum::JingleBell, "x.o.", 72);
        drumGrid(drums, bar(chorusStart), bar(last) - bar(chorusStart), 0.5, gm::drum::JingleBell,
                 "xoxoxoxo", 80);
        drumGrid(drums, bar(last), 1, 0.25, gm::drum::JingleBell, "Xxxx", 80);
    }

    // Has to follow the Christmas block so that the parts added there are covered too.
    for (Part& p : song.parts) humanize(p, 5);
    song.fitTempo(bar(last), song.coverSeconds - 1.0);
    return song;
}

}  // namespace bc::music
