// The stage's beat table is the songs' own: a change of tempo, swing or
// ending in a song shows here until dancegen writes the table again.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "stage/RitmoBailes.h"
#include "tools/dancegen/TablaRitmos.h"
#include "tools/musicgen/Songs.h"

namespace bc {
namespace {

TEST(TablaRitmos, TheCommittedTableIsTheOneTheSongsGive) {
    std::ifstream in(std::string(BC_SOURCE_DIR) + "/stage/RitmoBailes.h", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string escrita((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(escrita, dancegen::tablaRitmos()) << "run: cmake --build build --target ritmos";
}

TEST(TablaRitmos, EachDanceTimesItsBeatsAsItsSongDoes) {
    const auto songs = music::allSongs();
    for (int n = 1; n <= 8; ++n) {
        const music::Song& song = songs[static_cast<std::size_t>(n)];
        const Ritmo& r = kRitmoBailes[static_cast<std::size_t>(n - 1)];
        for (double b = 0; b <= song.endBeat; b += 0.5)
            EXPECT_NEAR(r.segundos(b), song.seconds(b), 1e-5) << song.title << " beat " << b;
    }
}

}  // namespace
}  // namespace bc
