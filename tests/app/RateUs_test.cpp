/*
 * Takes the rate-us dialog through showing, choosing stars, sending and cancelling, on a scene
 * made just for it. Dialog registers and opens that scene, then reads the widgets through the
 * RateUs it built. The set-up runs at the first showing, so a test changes texts or preferences
 * after making the Dialog and before show(). A tapped star is stored in "RateToSend"; sending
 * reads that value to choose the message and to decide whether the store opens, and the dialog
 * closes three seconds later.
 */
#include "app/RateUs.h"

#include <gtest/gtest.h>

#include "common/AppLook.h"
#include "platform/ui/Image.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// Indexed by the number of stars minus one. The texts are compared whole, so a change to the
// dialog's built-in English has to be made here too.
const char* const kMessages[] = {
    "We are sorry. We will try to improve :(",
    ":( we still have a lot to improve. Thanks for the feedbak.",
    "Wow, we still have to improve. Thanks for the feedbak. :)",
    "Thanks for the feedback. We are glad you like it and we will try to improve it :)",
    "Great! It makes us happy that you like it! :)",
};

// The app's rate-us dialog on a screen of its own, hidden until show().
class Dialog {
  public:
    // The scene's builder captures this and fills rate_ when open() loads the scene, so the
    // pointer is set before the constructor ends. The panel belongs to the engine: declare the
    // Dialog after its rig, and do not use it once the scene has been left.
    explicit Dialog(AppRig& rig) : rig_(rig) {
        rig.engine().registerScene("resultado", [this](Engine& e) {
            rate_ = &construirPanelRateUs(e, look::lienzo(e), false);
        });
        rig.open("resultado");
    }
    RateUs& rate() { return *rate_; }
    // The frame after activation lets the component start, which is when texts, colours and
    // sprites are put in place.
    void show() {
        rate_->gameObject().setActive(true);
        rig_.host.runFrames(1);
    }
    bool visible() const { return rate_->gameObject().activeSelf(); }
    // n runs from 1 to 5. A 0 would wrap round to a huge index in the cast.
    Image& star(int n) {
        return *rate_->stars[static_cast<std::size_t>(n - 1)].lock()->getComponent<Image>();
    }
    Image& card() { return *rate_->fondo.lock()->getComponent<Image>(); }
    std::string text(const std::weak_ptr<Text>& t) { return t.lock()->text; }
    // An empty string means that no toast is showing: a disabled label may still hold its last
    // message, so the text counts only while the label is enabled.
    std::string thanks() {
        Text* t = rate_->thanks.lock()->txt.lock().get();
        return t->enabled() ? t->text : "";
    }
    bool messageShown() { return rate_->mainMessageCanvas.lock()->activeSelf(); }
    bool sendShown() { return rate_->btn_send.lock()->activeSelf(); }
    // How many stars show filled.
    int filled() {
        // A star is filled when it holds the very sprite estrellaCon, so the pointers are compared
        // and not the pictures.
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += star(i).sprite == rate_->estrellaCon ? 1 : 0;
        return n;
    }

  private:
    AppRig& rig_;
    RateUs* rate_ = nullptr;
};

TEST(RateUs, TheFirstShowingSetsEmptyStarsTheFirstBackgroundAndTheColours) {
    AppRig rig;
    Dialog d(rig);
    d.show();
    EXPECT_EQ(d.filled(), 0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(d.star(i).sprite, d.rate().estrellaSin);
        EXPECT_EQ(d.star(i).color, Color(1 / 255.0f, 135 / 255.0f, 95 / 255.0f, 1)) << "the accent";
    }
    EXPECT_EQ(d.card().sprite, d.rate().fondoSprite1);
    EXPECT_EQ(d.card().color, Color::white());
    EXPECT_EQ(d.rate().btn_send_text.lock()->color, RateUs::kAcento);
    EXPECT_EQ(d.rate().btn_cancel.lock()->color, RateUs::kAcento);
    EXPECT_TRUE(d.messageShown());
    EXPECT_FALSE(d.sendShown()) << "send waits for a star";
    EXPECT_EQ(d.text(d.rate().title), "Rate Us");
    EXPECT_EQ(d.rate().urlAndroid, rig.host.settings().storeAppUrl);
}

TEST(RateUs, WithoutTranslationsTheBuiltInEnglishTextsAreUsed) {
    AppRig rig;
    // A Spanish device, so that English texts can only come from the fallback and not from a
    // matching language.
    rig.host.device().language = SystemLanguage::Spanish;
    Dialog d(rig);
    // This has to come before show(), because the texts are picked in the first showing.
    d.rate().languagesTexts.clear();
    d.show();
    EXPECT_EQ(d.text(d.rate().title), "Rate Us");
    EXPECT_EQ(d.text(d.rate().description),
              "Do you like the app? If you liked it we would love you to rate us with 5 stars.");
    EXPECT_EQ(d.text(d.rate().btn_cancel), "Cancel");
    EXPECT_EQ(d.text(d.rate().btn_send_text), "Send");
}

TEST(RateUs, TheLastTranslationForTheDeviceWinsAndTheFirstIsTheFallback) {
    // The tag goes into every text that is checked, so each label tells which entry it came from.
    auto entry = [](SystemLanguage lang, const std::string& tag) {
        LanguageText t;
        t.Lang = lang;
        t.Tittle = tag + " title";
        t.Description = tag + " question";
        t.Cancel = tag + " cancel";
        t.Send = tag + " send";
        t.Mssg3star = tag + " three";
        return t;
    };
    const struct {
        SystemLanguage device;
        const char* tag;
    } cases[] = {{SystemLanguage::Spanish, "C"},
                 {SystemLanguage::German, "A"},
                 {SystemLanguage::French, "A"}};
    // Spanish matches both B and C, and the later one, C, wins. German matches nothing and falls
    // back to the first entry, A, which French reaches by a match of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(systemLanguageName(c.device));
        AppRig rig;
        rig.host.device().language = c.device;
        Dialog d(rig);
        d.rate().languagesTexts = {entry(SystemLanguage::French, "A"),
                                   entry(SystemLanguage::Spanish, "B"),
                                   entry(SystemLanguage::Spanish, "C")};
        d.show();
        const std::string tag = c.tag;
        EXPECT_EQ(d.text(d.rate().title), tag + " title");
        EXPECT_EQ(d.text(d.rate().description), tag + " question");
        EXPECT_EQ(d.text(d.rate().btn_cancel), tag + " cancel");
        EXPECT_EQ(d.text(d.rate().btn_send_text), tag + " send");
        // Called directly and with no frame in between, so the message must be in place as soon as
        // SendRate returns.
        d.rate().StarPressed(3);
        d.rate().SendRate();
        EXPECT_EQ(d.thanks(), tag + " three") << "the messages come from the same entry";
    }
}

TEST(RateUs, ASpanishDeviceReadsTheScenesSpanishTexts) {
    AppRig rig;
    rig.host.device().language = SystemLanguage::Spanish;
    Dialog d(rig);
    d.show();
    EXPECT_EQ(d.text(d.rate().title), "Valóranos");
    EXPECT_EQ(d.text(d.rate().btn_send_text), "Enviar");
}

TEST(RateUs, AnEnglishDeviceReadsTheBuiltInTextsThroughTheScenesTranslation) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        AppRig rig;
        rig.host.device().language = SystemLanguage::English;
        Dialog d(rig);
        d.show();
        EXPECT_EQ(d.text(d.rate().title), "Rate Us");
        // The star comes first, because the send button stays hidden until one is chosen.
        ASSERT_TRUE(rig.tap("Estrella" + std::to_string(stars)));
        ASSERT_TRUE(rig.tap("RateUsEnviar"));
        EXPECT_EQ(d.thanks(), kMessages[stars - 1]);
    }
}

TEST(RateUs, AStarFillsItAndTheOnesBeforeShowsSendAndIsStored) {
    AppRig rig;
    Dialog d(rig);
    d.show();
    // Up from 3 to 5 and then down to 1, so stars filled by an earlier tap must empty again.
    for (int n : {3, 5, 1}) {
        ASSERT_TRUE(rig.tap("Estrella" + std::to_string(n)));
        EXPECT_EQ(d.filled(), n);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(d.star(i).sprite, i <= n ? d.rate().estrellaCon : d.rate().estrellaSin);
        // The flushed value shows that the choice is saved at the tap, without waiting for the
        // send button.
        EXPECT_EQ(rig.prefs().flushedInt("RateToSend"), n);
    }
    EXPECT_EQ(d.card().sprite, d.rate().fondoSprite2);
    EXPECT_TRUE(d.sendShown());
}

TEST(RateUs, SendingThanksByTheStarsOpensTheStoreForFourOrFiveAndCloses) {
    const struct {
        int stars;  // 0: none pressed, "RateToSend" as stored
        int stored;
        bool store;
        int message;
    } cases[] = {
        {0, 1, false, 1},  // nothing pressed since the last thank-you
        {2, 2, false, 2}, {3, 3, false, 3}, {4, 4, true, 4},
        {5, 5, true, 5},  {0, 7, true, 5},  // any other value: the five-star message
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, stored " << c.stored);
        AppRig rig;
        Dialog d(rig);
        d.rate().languagesTexts.clear();
        // Only the row with 7 writes the preference. The row with 1 leaves it untouched, so a run
        // in which nothing was ever stored must end in the one-star message as well.
        if (c.stars == 0 && c.stored != 1) rig.prefs().setInt("RateToSend", c.stored);
        d.show();
        if (c.stars > 0) {
            ASSERT_TRUE(rig.tap("Estrella" + std::to_string(c.stars)));
        }
        // With no star pressed the button is still hidden, and the tap below needs it on the
        // screen.
        if (!d.sendShown())
            d.rate().btn_send.lock()->setActive(true);  // as after an earlier showing
        ASSERT_TRUE(rig.tap("RateUsEnviar"));

        EXPECT_EQ(rig.prefs().flushedInt("IsRated"), 1);
        EXPECT_EQ(rig.host.urlOpener().opened.size(), c.store ? 1u : 0u);
        if (c.store) {
            // The address opened is the one from the host's settings, which the dialog copied into
            // urlAndroid.
            EXPECT_EQ(rig.host.urlOpener().opened[0], rig.host.settings().storeAppUrl);
        }
        EXPECT_EQ(d.thanks(), kMessages[c.message - 1]);
        EXPECT_FALSE(d.messageShown()) << "the question hides behind the thank-you";
        EXPECT_TRUE(d.visible());

        // The tap has already run three frames of the three seconds, so the wait stops at 2.8 s;
        // another 0.3 s then passes the mark for certain.
        rig.host.runFor(2.8);
        EXPECT_TRUE(d.visible()) << "still open just before three seconds";
        rig.host.runFor(0.3);
        EXPECT_FALSE(d.visible()) << "closed three seconds after sending";
        // Back to 1, so a later sending without a new star does not repeat this rating.
        EXPECT_EQ(rig.prefs().flushedInt("RateToSend"), 1);
        EXPECT_TRUE(d.messageShown()) << "ready for the next showing";
        EXPECT_TRUE(d.sendShown());
        EXPECT_EQ(d.filled(), 0);
        // The toast outlasts the dialog that raised it, so its end is checked a second after the
        // closing.
        rig.host.runFor(1.0);
        EXPECT_EQ(d.thanks(), "") << "the toast ends on its own";
    }
}

TEST(RateUs, CancelClosesWithoutRating) {
    AppRig rig;
    Dialog d(rig);
    d.show();
    ASSERT_TRUE(rig.tap("Estrella4"));
    ASSERT_TRUE(rig.tap("RateUsCancelar"));
    EXPECT_FALSE(d.visible());
    // has() instead of a value: cancelling must not write the key at all, not even as 0.
    EXPECT_FALSE(rig.prefs().has("IsRated"));
    EXPECT_TRUE(rig.host.urlOpener().opened.empty());
    EXPECT_EQ(d.filled(), 0);
    // The button stays active for the next showing, even though the stars are empty again. Only
    // the first showing hides it.
    EXPECT_TRUE(d.sendShown());

    // Shown again: the set-up does not run again, the chosen background stays.
    d.show();
    EXPECT_EQ(d.card().sprite, d.rate().fondoSprite2);
    EXPECT_EQ(d.filled(), 0);
}

TEST(RateUs, AStoreThatDoesNotOpenStillClosesTheDialog) {
    AppRig rig;
    // Makes the opener report failure. It is set before sending, since that is when the store is
    // opened.
    rig.host.urlOpener().result = false;
    Dialog d(rig);
    d.show();
    ASSERT_TRUE(rig.tap("Estrella5"));
    ASSERT_TRUE(rig.tap("RateUsEnviar"));
    rig.host.runFor(3.1);
    EXPECT_FALSE(d.visible());
    // The rating counts as given from the moment of sending, whatever became of the store page.
    EXPECT_EQ(rig.prefs().flushedInt("IsRated"), 1);
}

}  // namespace
}  // namespace bc
