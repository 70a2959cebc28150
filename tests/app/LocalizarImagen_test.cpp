/*
 * Checks which of two pictures an Image receives: imEsp on a Spanish device, imIng on one of any
 * other language tried here. The component chooses when it starts, in the first frame after it is
 * added, so the tests fill in both pictures before running a frame. A picture can be a finished
 * sprite or a function that makes it when asked. The last tests look at the app's own art: what
 * its textures keep in memory, and how pictures decoded ahead are handed out.
 */
#include "common/LocalizarImagen.h"

#include <gtest/gtest.h>

#include "common/SceneNames.h"
#include "platform/ui/Image.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// The tests compare sprite pointers, so the blank 4 by 4 pixels do not matter; the name only tells
// the textures apart.
std::shared_ptr<Sprite> picture(const char* name) {
    auto t = std::make_shared<Texture>(4, 4);
    t->name = name;
    return Sprite::create(t, {0, 0, 4, 4});
}

TEST(LocalizarImagen, SpanishDevicesGetTheSpanishPictureEveryOtherLanguageTheEnglishOne) {
    const struct {
        SystemLanguage language;
        bool spanish;
    } cases[] = {
        {SystemLanguage::Spanish, true},  {SystemLanguage::English, false},
        {SystemLanguage::Catalan, false}, {SystemLanguage::Portuguese, false},
        {SystemLanguage::Basque, false},  {SystemLanguage::Unknown, false},
    };
    // Made once outside the loop: the shared pointers outlive each rig, so one pair serves all the
    // languages.
    auto esp = picture("esp"), ing = picture("ing");
    for (const auto& c : cases) {
        SCOPED_TRACE(systemLanguageName(c.language));
        AppRig rig;
        rig.host.device().language = c.language;
        GameObject& o = rig.engine().createObject("Cartel");
        Image& image = o.addComponent<Image>();
        auto& localizar = o.addComponent<LocalizarImagen>();
        localizar.imEsp = esp;
        localizar.imIng = ing;
        EXPECT_EQ(image.sprite, nullptr) << "chosen when it starts";
        rig.host.runFrames(1);
        EXPECT_EQ(image.sprite, c.spanish ? esp : ing);
    }
}

TEST(LocalizarImagen, TheSplashRibbonFollowsTheDeviceLanguage) {
    for (SystemLanguage language : {SystemLanguage::Spanish, SystemLanguage::Portuguese}) {
        AppRig rig;
        rig.host.device().language = language;
        rig.open(escenas::kSplash);
        rig.host.runFrames(1);
        Image& ribbon = rig.component<Image>("Lema");
        ASSERT_TRUE(ribbon.sprite);
        EXPECT_EQ(ribbon.sprite->texture()->name,
                  language == SystemLanguage::Spanish ? "lema_es" : "lema_en");
    }
}

TEST(LocalizarImagen, OnlyThePictureShownIsMadeAndOnlyOnce) {
    for (SystemLanguage language : {SystemLanguage::Spanish, SystemLanguage::English}) {
        SCOPED_TRACE(systemLanguageName(language));
        AppRig rig;
        rig.host.device().language = language;
        GameObject& o = rig.engine().createObject("Cartel");
        Image& image = o.addComponent<Image>();
        auto& localizar = o.addComponent<LocalizarImagen>();
        int espMade = 0, ingMade = 0;
        auto esp = picture("esp"), ing = picture("ing");
        // The comma expression counts the call and then returns the sprite, so the counter tells
        // how often the picture was really made.
        localizar.imEsp = SpriteAlPedir([&] { return ++espMade, esp; });
        localizar.imIng = SpriteAlPedir([&] { return ++ingMade, ing; });
        // Three frames instead of one, so a maker called again on a later frame would show in the
        // counts.
        rig.host.runFrames(3);
        const bool spanish = language == SystemLanguage::Spanish;
        EXPECT_EQ(image.sprite, spanish ? esp : ing);
        EXPECT_EQ(espMade, spanish ? 1 : 0);
        EXPECT_EQ(ingMade, spanish ? 0 : 1);
        // For the English device this is the first request, which takes espMade from 0 to 1; for
        // the Spanish one the sprite exists already and the count stays at 1.
        EXPECT_EQ(localizar.imEsp(), esp) << "asked again, the same sprite, not made again";
        EXPECT_EQ(espMade, 1);
    }
}

TEST(LocalizarImagen, TheMenuPicturesKeepTheirUploadNotTheDecodedCopy) {
    AppRig rig;
    rig.open(escenas::kSplash);
    rig.host.runFrames(1);
    Image& ribbon = rig.component<Image>("Lema");
    ASSERT_TRUE(ribbon.sprite);
    const Texture& t = *ribbon.sprite->texture();
    // The decoded pixels are gone from the texture; the next check makes sure that the uploaded
    // levels did not go with them.
    EXPECT_FALSE(t.isReadable());
    EXPECT_GT(t.uploadedLevelCount(), 1) << "its mip levels stay";
}

TEST(LocalizarImagen, PicturesDecodedAheadAreTheOnesTheMenusGetOnce) {
    AppRig rig;
    // A picture no other test asks for, so it really comes from the thread.
    precargarArteApp(rig.engine(), {"icono_app", "sin_tal_imagen"});
    auto icono = spriteApp(rig.engine(), "icono_app");
    ASSERT_TRUE(icono);
    EXPECT_EQ(icono->texture()->name, "icono_app");
    EXPECT_EQ(icono->texture()->width(), 256);
    EXPECT_FALSE(icono->texture()->isReadable());
    // The second request returns the same pointer, so the callers share one sprite.
    EXPECT_EQ(spriteApp(rig.engine(), "icono_app"), icono);
    EXPECT_EQ(spriteApp(rig.engine(), "sin_tal_imagen"), nullptr) << "missing: no sprite";
}

}  // namespace
}  // namespace bc
