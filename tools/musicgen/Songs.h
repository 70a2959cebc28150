#pragma once
// The app's nine tracks, composed here: the menu music (a loop) and one track per
// dance. Dances 5 to 8 are the Christmas arrangements of dances 1 to 4.

#include <vector>

#include "tools/musicgen/Score.h"

namespace bc::music {

// The first beat of bar `n`, bars counted from 1 as a score counts them.
constexpr double bar(int n, int beatsPerBar = 4) {
    return (n - 1) * beatsPerBar;
}

Song menuSong();                 // "menu": a bright loop for the menus
Song pianoSong(bool christmas);  // "baile1" / "baile5": a swinging stride piano
Song partySong(bool christmas);  // "baile2" / "baile6": party tune with brass stabs and horns
Song rockSong(bool christmas);   // "baile3" / "baile7": guitars, bass and drums
Song loveSong(bool christmas);   // "baile4" / "baile8": strings and soft piano

// All nine, in the order of the music player: menu, then dances 1 to 8.
std::vector<Song> allSongs();

}  // namespace bc::music
