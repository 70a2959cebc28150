/*
 * Pins how an ad placement stores its seven values and how its zero-based index is worked out from
 * the id alone, without looking at the other fields.
 */
#include "ads/QorUbicacion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace bc;

TEST(QorUbicacion, TheConstructorTakesTheSevenValuesInFieldOrder) {
    const QorUbicacion u("App-Banner-2", "Banner", 728, 90, {"Admob", "Nuestra"}, "abajo", true);
    EXPECT_EQ(u.id, "App-Banner-2");
    EXPECT_EQ(u.tipo, "Banner");
    EXPECT_EQ(u.width, 728);
    EXPECT_EQ(u.heigth, 90);
    EXPECT_THAT(u.orden, ::testing::ElementsAre("Admob", "Nuestra"));
    EXPECT_EQ(u.descripcion, "abajo");
    EXPECT_TRUE(u.ignorarTiempos);
}

// Without a hyphen the whole id is the piece, so "7" gives 6. A plus sign and spaces around the
// digits are accepted. "Banner-0" gives 0 - 1 = -1, the same answer as for text or overflow.
TEST(QorUbicacion, TheIndexIsTheLastPieceOfTheIdLessOneOrMinusOne) {
    struct Row {
        const char* id;
        int index;
    } rows[] = {
        {"PorDefecto-Banner-728x90px-1", 0},
        {"PorDefecto-Interstitial-720x1080px-2", 1},
        {"App-Interstitial-3", 2},
        {"7", 6},
        {"a-+3", 2},
        {"a- 3 ", 2},
        {"a-2147483647", 2147483646},
        {"Banner-0", -1},
        {"", -1},
        {"Banner-", -1},
        {"Banner-uno", -1},
        {"a-3.0", -1},
        {"a-1x", -1},
        {"a-+", -1},
        {"a-99999999999", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QorUbicacion u;
        u.id = row.id;
        EXPECT_EQ(u.getIndiceUbicacion(), row.index);
    }
}
