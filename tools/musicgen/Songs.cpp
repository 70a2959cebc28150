/*
 * Builds the nine tracks in player order, the plain dances before their Christmas arrangements.
 */
#include "tools/musicgen/Songs.h"

namespace bc::music {

std::vector<Song> allSongs() {
    return {menuSong(),      pianoSong(false), partySong(false), rockSong(false), loveSong(false),
            pianoSong(true), partySong(true),  rockSong(true),   loveSong(true)};
}

}  // namespace bc::music
