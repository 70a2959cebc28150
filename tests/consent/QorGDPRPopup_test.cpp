/*
 * Checks when the consent popup appears, which texts and policy links it carries and what its
 * buttons store. Each test sets country, language and any earlier answer on ConsentWorld before
 * startUp(), because the popup is prepared during those frames, using the country the analytics
 * read. The country and the stored answer decide whether the panel shows, while the device
 * language decides the texts. The popup instance and the page hook are static, so they are shared
 * within a world. Lookups through the host miss hidden objects, whereas the world's text() and
 * object() search them too.
 */
#include "consent/QorGDPRPopup.h"

#include <gtest/gtest.h>

#include "consent/GDPRButton.h"
#include "tests/consent/ConsentWorld.h"

namespace bc::test {
namespace {

constexpr const char* kPreguntaEs = "¿Continuar viendo anuncios relevantes para ti?";

TEST(QorGDPRPopup, TheEuTestUpperCasesTheCountryAndUsesTheUnionsOwnCodes) {
    struct Case {
        const char* pais;
        bool europa;
    };
    // EL and UK are the codes the Union itself uses for Greece and the United Kingdom; the ISO
    // codes GR and GB do not match. Lower case "es" passes because the country is upper-cased
    // first.
    for (const Case& c : {Case{"es", true},
                          {"ES", true},
                          {"IE", true},
                          {"EL", true},
                          {"UK", true},
                          {"GR", false},
                          {"GB", false},
                          {"US", false},
                          {"00", false},
                          {"", true}}) {
        EXPECT_EQ(QorGDPRPopup::isEurope(c.pais), c.europa) << "'" << c.pais << "'";
    }
}

// The device country as the analytics read it decides both the popup at start
// and whether a GDPRButton stays.
TEST(QorGDPRPopup, ShowsItselfAtStartAndKeepsItsButtonOnlyForAnEuCountry) {
    struct Case {
        const char* pais;
        bool europa;
    };
    for (const Case& c :
         {Case{"es", true}, {"IE", true}, {"", true}, {"GR", false}, {"GB", false}}) {
        ConsentWorld w;
        w.bridge().locale = {c.pais, "en"};
        // The button's object is created after the consent part, in the same scene, so both decide
        // from the same country reading.
        w.build(kRedes, [](Engine& e) { e.createObject("BotonGDPR").addComponent<GDPRButton>(); });
        w.startUp();
        EXPECT_EQ(w.panelShown(), c.europa) << "'" << c.pais << "'";
        EXPECT_EQ(w.host.find("BotonGDPR") != nullptr, c.europa) << "'" << c.pais << "'";
        EXPECT_FALSE(w.prefs().has("GDPR_Aceptado")) << "showing stores no answer";
    }
}

TEST(QorGDPRPopup, ACountryNotReadYetCountsAsOutsideTheUnion) {
    ConsentWorld w;
    w.bridge().localeFailure = "no locale";  // the analytics never read the country
    w.build(kRedes, [](Engine& e) { e.createObject("BotonGDPR").addComponent<GDPRButton>(); });
    w.startUp();
    // "00" is the value the country holds until a reading succeeds. It matches no Union code, so
    // the popup stays hidden and the button goes.
    EXPECT_EQ(QorAnaliticaController::pais, "00");
    EXPECT_FALSE(w.panelShown());
    EXPECT_EQ(w.host.find("BotonGDPR"), nullptr);
}

TEST(QorGDPRPopup, AcceptAndRejectStoreTheirAnswerAtOnceAndHideThePanel) {
    // The stored answer is 1 for accept and 2 for reject; a missing key means the person has not
    // answered.
    for (auto [boton, respuesta] : {std::pair{"AceptarGDPR", 1}, {"RechazarGDPR", 2}}) {
        ConsentWorld w;
        w.build();
        w.startUp();
        ASSERT_TRUE(w.panelShown());
        w.object(boton)->getComponent<Button>()->press();
        EXPECT_FALSE(w.panelShown()) << boton;
        EXPECT_EQ(w.prefs().flushedInt("GDPR_Aceptado"), respuesta) << boton;
    }
}

TEST(QorGDPRPopup, AnAnswerFromAnEarlierRunKeepsThePopupHidden) {
    for (int respuesta : {1, 2}) {
        ConsentWorld w;
        // The answer must be stored before startUp(), since the popup looks for it while it
        // prepares itself.
        w.prefs().preload("GDPR_Aceptado", respuesta);
        w.build();
        w.startUp();
        EXPECT_FALSE(w.panelShown()) << respuesta;
        EXPECT_EQ(w.prefs().getInt("GDPR_Aceptado", 0), respuesta);
        // The links are prepared all the same.
        EXPECT_EQ(w.text("LinkGDPR1"), "Google Admob Ads Policy");
    }
}

TEST(QorGDPRPopup, ReopenedAfterAnAnswerOnASpanishDeviceItKeepsTheScenesTexts) {
    ConsentWorld w;
    w.host.device().language = SystemLanguage::Spanish;
    w.prefs().preload("GDPR_Aceptado", 1);
    w.build();
    w.startUp();
    ASSERT_NE(QorGDPRPopup::esta, nullptr);
    // With an answer already stored, preparation left the scene's English texts alone. Opening the
    // panel by hand shows it without translating, so English stays even on a Spanish device.
    QorGDPRPopup::esta->mostrarPopupGDPR();  // the splash menu's ad-settings button
    EXPECT_TRUE(w.panelShown());
    EXPECT_EQ(w.text("PreguntaGDPR"), "Keep seeing ads relevant to you?");
    EXPECT_EQ(w.text("AceptarGDPR"), "Accept");
    EXPECT_EQ(w.text("RechazarGDPR"), "Reject");
}

TEST(QorGDPRPopup, ASpanishDeviceGetsTheSpanishTextsInsideTheUnionAndOutside) {
    // Mexico separates the two decisions: the panel stays hidden because of the country, yet its
    // texts are still translated because of the language. They can be read here because text()
    // also searches hidden objects.
    for (auto [pais, mostrado] : {std::pair{"ES", true}, {"MX", false}}) {
        ConsentWorld w;
        w.host.device().language = SystemLanguage::Spanish;
        w.bridge().locale = {pais, "es"};
        w.build();
        w.startUp();
        EXPECT_EQ(w.panelShown(), mostrado) << pais;
        EXPECT_EQ(w.text("PreguntaGDPR"), kPreguntaEs);
        EXPECT_EQ(w.text("AceptarGDPR"), "Aceptar");
        EXPECT_EQ(w.text("RechazarGDPR"), "Rechazar");
        const std::string general = w.text("TextoGeneralGDPR");
        EXPECT_EQ(general, QorGDPRPopup::kTextoGeneralEs);
        EXPECT_EQ(general.rfind("Nos tomamos muy en serio tu derecho a la privacidad", 0), 0u);
        // These fragments pin the spacing where sentences join: a space on both sides of the line
        // break, and none after "aplicación." or before the bracket that follows "terceros".
        EXPECT_NE(general.find("en el momento que quieras. \n Recopilamos tus datos"),
                  std::string::npos);
        EXPECT_NE(general.find("dentro de la aplicación.Los datos que se comparten con "
                               "terceros(como los controladores de anuncios y anunciantes)"),
                  std::string::npos);
        EXPECT_NE(general.find("desde el menú de ajustes"), std::string::npos);
        EXPECT_TRUE(general.ends_with(
            "A continuación puedes ver como nuestros socios utilizan tu información."));
    }
}

TEST(QorGDPRPopup, OtherLanguagesKeepTheScenesTexts) {
    ConsentWorld w;
    w.host.device().language = SystemLanguage::Catalan;
    w.build();
    w.startUp();
    ASSERT_TRUE(w.panelShown());
    EXPECT_EQ(w.text("PreguntaGDPR"), "Keep seeing ads relevant to you?");
}

TEST(QorGDPRPopup, EachNetworkControllerGetsALabelledLinkThatOpensItsPolicyThroughTheHook) {
    ConsentWorld w;
    std::vector<std::string> abiertas;
    // The hook is a static member that refers to this test's local vector. The world's destructor
    // clears it, so it does not carry over to the next test.
    QorGDPRPopup::abrirPagina = [&](const std::string& url) { abiertas.push_back(url); };
    w.build();
    w.startUp();
    ASSERT_TRUE(w.panelShown());
    // Link names count from 1 and the networks from 0, so kRedes[0] belongs to LinkGDPR1.
    for (std::size_t i = 0; i < kRedes.size(); ++i) {
        const std::string link = "LinkGDPR" + std::to_string(i + 1);
        ASSERT_NE(w.host.find(link), nullptr) << link;
        EXPECT_EQ(w.text(link), kRedes[i].nombre + " Ads Policy");
    }
    EXPECT_EQ(w.text("LinkGDPR4"), "Zenkaro Ads Policy");
    EXPECT_EQ(w.host.find("LinkGDPR5"), nullptr) << "a row without a network stays hidden";

    w.host.find("LinkGDPR2")->getComponent<Button>()->press();
    w.host.find("LinkGDPR4")->getComponent<Button>()->press();
    // Links 2 and 4 open the pages of entries 1 and 3, in the order they were pressed.
    EXPECT_EQ(abiertas, (std::vector<std::string>{kRedes[1].link, kRedes[3].link}));
    EXPECT_TRUE(w.panelShown()) << "the page opens above the popup";
    EXPECT_FALSE(w.prefs().has("GDPR_Aceptado"));
}

TEST(QorGDPRPopup, WithoutAPageHookALinkWarnsAndOpensNothing) {
    ConsentWorld w;
    w.build();
    w.startUp();
    w.host.find("LinkGDPR1")->getComponent<Button>()->press();
    EXPECT_TRUE(w.host.logContains("no hay vista para abrir " + kRedes[0].link));
    // The system's URL opener is not used as a fallback; the warning is the sole effect of the
    // press.
    EXPECT_TRUE(w.host.urlOpener().opened.empty());
}

TEST(QorGDPRPopup, AnObjectWithoutANetworkControllerLosesOnlyItsOwnLink) {
    ConsentWorld w;
    // Two networks, an object that carries no controller, then three more
    // networks: one more than the panel has rows.
    w.build({kRedes[0], kRedes[1]}, [](Engine& e) {
        auto* publi = e.find("PubliController")->getComponent<PubliController>();
        // The list becomes two networks at 0 and 1, the empty object at 2 and the extras at 3 to
        // 5. It is extended while the scene is built, before the popup turns it into links.
        publi->controladoresRedes.push_back(e.createObject("Vacio").handle());
        for (int i = 0; i < 3; ++i) {
            GameObject& o = e.createObject("Extra" + std::to_string(i));
            o.addComponent<PoliticaRed>("Extra", "Extra " + std::to_string(i), "https://x.test/");
            publi->controladoresRedes.push_back(o.handle());
        }
    });
    w.startUp();
    EXPECT_TRUE(w.panelShown());
    EXPECT_EQ(w.text("LinkGDPR2"), "Facebook Audience Network Ads Policy");
    // The empty object uses up its row instead of letting later networks move up: Extra 0, at
    // index 3, still gets LinkGDPR4.
    EXPECT_EQ(w.host.find("LinkGDPR3"), nullptr);
    EXPECT_EQ(w.text("LinkGDPR4"), "Extra 0 Ads Policy");
    EXPECT_EQ(w.text("LinkGDPR5"), "Extra 1 Ads Policy");
    // Both messages count from 0. "objeto 2" is the third entry, whose row would be LinkGDPR3, and
    // "enlace 5" is the sixth, past the panel's five rows.
    EXPECT_TRUE(w.host.logContains("el objeto 2 no lleva un controlador de red"));
    EXPECT_TRUE(w.host.logContains("no hay enlace 5 para Extra 2"));
}

TEST(QorGDPRPopup, WithoutAPopupInstanceThePreparationOnlyLogs) {
    ConsentWorld w;
    // build() is not called, so no popup has started in this world and the static pointer is still
    // null. The host alone is enough to receive the log line.
    ASSERT_EQ(QorGDPRPopup::esta, nullptr);
    QorGDPRPopup::inicializarPopup();
    EXPECT_TRUE(w.host.logContains("aaa QorGDPRPopup-40: inicializarPopup"));
}

TEST(QorGDPRPopup, TheFirstPopupToStartIsTheInstanceAndALaterOneStaysInert) {
    ConsentWorld w;
    w.build();
    w.startUp();
    QorGDPRPopup* primera = QorGDPRPopup::esta;
    ASSERT_NE(primera, nullptr);
    // The instance pointer is claimed when a popup starts, so the newcomer needs a few frames
    // before the check means anything. The pointer must still name the first one afterwards.
    w.host.engine().createObject("OtroPopup").addComponent<QorGDPRPopup>();
    w.host.runFrames(2);
    EXPECT_EQ(QorGDPRPopup::esta, primera);
}

}  // namespace
}  // namespace bc::test
