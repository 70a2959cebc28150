/*
 * Checks the coin counter against a real mediation controller on a headless engine. Each test
 * builds a world, raises events by calling the mediation controller's methods directly, and then
 * reads the texts, the button and the in-memory store. Stored values are mostly read through
 * flushedInt, so a total that was set but not flushed would fail.
 */
#include "ads/CoinsController.h"

#include <gtest/gtest.h>

#include <limits>

#include "ads/PubliController.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsWorld.h"

using namespace bc;
using namespace bc::test;

namespace {

// The mediation controller and, in the same scene, the counter with its total
// text and an inactive reward button whose label sits on a child.
struct CoinsWorld : AdsWorld {
    CoinsController* coins = nullptr;
    Text* total = nullptr;
    Text* label = nullptr;
    GameObject* button = nullptr;

    explicit CoinsWorld(std::optional<int> stored = std::nullopt) {
        // Preloaded before the scene is built, because the counter reads its total when it starts.
        if (stored) prefs.preload("Coins", *stored);
        // The configuration request gets no answer, so the events come from the tests alone.
        reply({.never = true});
        build({}, [this](PubliController&) {
            GameObject& counter = engine.createObject("Coins");
            total = &counter.addComponent<Text>();
            button = &engine.createObject("BotonRecompensa");
            button->setActive(false);
            label = &engine.createObject("Texto", button).addComponent<Text>();
            coins = &counter.addComponent<CoinsController>();
            // Assigned before the first frame, so the button is in place when the counter starts.
            coins->botonRecompensa = button->handle();
        });
        frames(1);
    }
    // Hides the base's pointer of the same name and goes through the static instance instead.
    PubliController& publi() { return *PubliController::publiController; }
};

}  // namespace

TEST(CoinsController, StartShowsTheStoredTotal) {
    struct Row {
        std::optional<int> stored;
        const char* text;
    } rows[] = {{std::nullopt, "Coins: 0"}, {41, "Coins: 41"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        CoinsWorld w(row.stored);
        EXPECT_EQ(w.total->text, row.text);
    }
}

TEST(CoinsController, ARewardFromAnyNetworkAddsOneCoinStoredAtOnce) {
    for (const char* red : {"Admob", "Facebook", "Nuestra"}) {
        SCOPED_TRACE(red);
        CoinsWorld w;
        w.publi().IncentivadoCargado(red);
        w.publi().RecompensaIncentivado(red);
        EXPECT_EQ(w.total->text, "Coins: 1");
        EXPECT_EQ(w.prefs.flushedInt("Coins"), 1);
        // The reward undoes what the ready report did: the button hides again and the label
        // returns to its resting text, which names Admob whichever network paid.
        EXPECT_FALSE(w.button->activeSelf());
        EXPECT_EQ(w.label->text, "Mostrar Incentivado Admob (+1 Coin)");
        // A second reward counts without a new ready report, taking the total from 1 to 2.
        w.publi().RecompensaIncentivado(red);
        EXPECT_EQ(w.prefs.flushedInt("Coins"), 2);
    }
}

TEST(CoinsController, ReadyReportsShowTheButtonAndCollectTheirNetworks) {
    CoinsWorld w;
    w.publi().IncentivadoCargado("Admob");
    EXPECT_TRUE(w.button->activeSelf());
    w.publi().IncentivadoCargado("Facebook");
    // Labels add up in the order of the reports, and the trailing space is part of the text.
    EXPECT_EQ(w.label->text, "Admob Lista! Facebook Lista! ");
    EXPECT_EQ(w.total->text, "Coins: 0");
    // A ready video is not yet a coin, so nothing may have been written.
    EXPECT_EQ(w.prefs.flushCount(), 0u);
}

TEST(CoinsController, InterstitialEventsAreOnlyLogged) {
    CoinsWorld w;
    w.publi().InterstitialOpened("Admob");
    w.publi().InterstitialCerrado("Ludora");
    EXPECT_TRUE(w.logged("bbb: Inter abierto: Admob"));
    EXPECT_TRUE(w.logged("bbb: Inter cerrado: Ludora"));
    EXPECT_EQ(w.total->text, "Coins: 0");
    EXPECT_FALSE(w.button->activeSelf());
}

TEST(CoinsController, ACounterThatIsGoneHearsNothing) {
    CoinsWorld w;
    w.engine.destroy(w.coins->gameObject());
    // The frame lets the destruction finish before the handler lists are counted.
    w.frames(1);
    // Empty lists show that the counter took its handlers off; a leftover one would be called on a
    // destroyed component by the reward below.
    EXPECT_EQ(w.publi().DarRecompensaIncentivado.size(), 0u);
    EXPECT_EQ(w.publi().OnInterstitialOpened.size(), 0u);
    w.publi().RecompensaIncentivado("Admob");
    EXPECT_FALSE(w.prefs.has("Coins"));
}

// One more coin on the largest int would overflow, so the total has to stay where it is.
TEST(CoinsController, TheTotalNeverWrapsRound) {
    CoinsWorld w(std::numeric_limits<int>::max());
    w.publi().RecompensaIncentivado("Admob");
    EXPECT_EQ(w.prefs.flushedInt("Coins"), std::numeric_limits<int>::max());
}

TEST(CoinsController, WithoutAMediationControllerItOnlyShowsTheTotal) {
    // The plain world is used without build, so no mediation controller exists; the counter must
    // still show its total and log why it hears nothing.
    AdsWorld w;
    GameObject& counter = w.engine.createObject("Coins");
    Text& total = counter.addComponent<Text>();
    counter.addComponent<CoinsController>();
    w.frames(1);
    EXPECT_EQ(total.text, "Coins: 0");
    EXPECT_TRUE(w.logged("aaa CoinsController-33: No hay PubliController"));
}
