/*
 * Checks that the splash logo depends on both the date and the device language. temporadaNavidad()
 * decides the season from month and day alone; the other tests set the host's clock, open the
 * splash scene and read the name of the texture the logo received. The choice is made when the
 * scene loads, so the clock and the language have to be set before that.
 */
#include "common/LocalizarImagenConFecha.h"

#include <gtest/gtest.h>

#include "common/SceneNames.h"
#include "platform/ui/Image.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

TEST(LocalizarImagenConFecha, TheChristmasSeasonRunsFromTheFifteenthOfNovemberToNewYear) {
    // Both edges are here: 14 November is out and 15 is in, 31 December is in and 1 January is
    // out. The fifteenth of another month does not count.
    const struct {
        int month, day;
        bool christmas;
    } cases[] = {
        {11, 14, false}, {11, 15, true},  {11, 30, true},  {12, 1, true},  {12, 31, true},
        {1, 1, false},   {10, 20, false}, {10, 15, false}, {6, 15, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(temporadaNavidad(c.month, c.day), c.christmas) << c.month << "/" << c.day;
}

TEST(LocalizarImagenConFecha, TheSplashLogoFollowsTheDateAndTheLanguage) {
    // Noon, so the local date is the same day in every time zone the tests meet.
    const struct {
        const char* date;
        SystemLanguage language;
        const char* logo;
    } cases[] = {
        {"2026-11-14 12:00", SystemLanguage::Spanish, "logo_es"},
        {"2026-11-15 12:00", SystemLanguage::Spanish, "logo_es_navidad"},
        {"2026-12-31 12:00", SystemLanguage::English, "logo_en_navidad"},
        {"2027-01-01 12:00", SystemLanguage::English, "logo_en"},
        {"2026-10-20 12:00", SystemLanguage::Spanish, "logo_es"},
        {"2026-12-24 12:00", SystemLanguage::Catalan, "logo_en_navidad"},
        {"2026-07-01 12:00", SystemLanguage::Portuguese, "logo_en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + std::string(systemLanguageName(c.language)));
        AppRig rig;
        ASSERT_TRUE(rig.host.wallClock().setUtc(c.date));
        rig.host.device().language = c.language;
        rig.open(escenas::kSplash);
        rig.host.runFrames(1);
        Image& logo = rig.component<Image>("Logo");
        ASSERT_TRUE(logo.sprite);
        EXPECT_EQ(logo.sprite->texture()->name, c.logo);
    }
}

TEST(LocalizarImagenConFecha, APictureChosenStaysUntilTheSceneLoadsAgain) {
    AppRig rig;
    ASSERT_TRUE(rig.host.wallClock().setUtc("2026-11-14 23:59:50"));
    rig.open(escenas::kSplash);
    const std::string before = rig.component<Image>("Logo").sprite->texture()->name;
    rig.host.runFor(20);  // midnight passes
    EXPECT_EQ(rig.component<Image>("Logo").sprite->texture()->name, before);
    // The clock is set in UTC, so whether the local day has changed too depends on the time zone.
    // The expected logo therefore comes from the engine's own local date: the 15th gives the
    // Christmas one, the 14th the plain one.
    const FechaLocal hoy = fechaLocalHoy(rig.engine());
    rig.engine().loadScene(escenas::kSplash);
    rig.host.runFrames(2);
    const bool christmas = temporadaNavidad(hoy.month, hoy.day);
    EXPECT_EQ(rig.component<Image>("Logo").sprite->texture()->name,
              christmas ? "logo_en_navidad" : "logo_en");
}

}  // namespace
}  // namespace bc
