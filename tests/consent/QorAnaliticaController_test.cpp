/*
 * Runs the install analytics inside ConsentWorld and checks what it reads from the fake device,
 * which address it requests, what it stores and what it logs. A test sets up the fakes, builds the
 * scene and then calls startUp(), whose frames let the component start, read the device and get
 * its reply. The values read live in static members, so components started in the same world share
 * them, and the world's destructor resets them. That is why loops over cases make a new world for
 * each case.
 */
#include "consent/QorAnaliticaController.h"

#include <gtest/gtest.h>

#include "tests/consent/ConsentWorld.h"

namespace bc::test {
namespace {

TEST(QorAnaliticaController, TheLanguageTableGivesTheServersCodesAndEnglishBeyondIt) {
    using L = SystemLanguage;
    struct Case {
        L language;
        const char* code;
    };
    // The server's codes are not all ISO 639-1: Belarusian is BY rather than BE, and Hebrew and
    // Indonesian use the older IW and IN. Chinese has a code, but its Simplified and Traditional
    // values fall through to EN, as does a number that names no language.
    for (const Case& c : {Case{L::Afrikaans, "AF"},
                          {L::Belarusian, "BY"},
                          {L::Chinese, "ZH"},
                          {L::Greek, "EL"},
                          {L::Hebrew, "IW"},
                          {L::Hungarian, "HU"},
                          {L::Indonesian, "IN"},
                          {L::SerboCroatian, "SH"},
                          {L::Spanish, "ES"},
                          {L::Ukrainian, "UK"},
                          {L::Vietnamese, "VI"},
                          {L::ChineseSimplified, "EN"},
                          {L::ChineseTraditional, "EN"},
                          {L::Unknown, "EN"},
                          {static_cast<L>(-1), "EN"}}) {
        EXPECT_EQ(QorAnaliticaController::Get2LetterISOCodeFromSystemLanguage(c.language), c.code)
            << systemLanguageName(c.language);
    }
}

TEST(QorAnaliticaController, StartReadsTheDeviceAndSendsTheRegistrationInOrder) {
    ConsentWorld w;
    w.bridge().locale = {"PT", "pt"};
    w.build();
    w.startUp();
    EXPECT_EQ(QorAnaliticaController::plataforma, "Android");
    EXPECT_EQ(QorAnaliticaController::pais, "PT");
    EXPECT_EQ(QorAnaliticaController::idioma, "pt");
    EXPECT_EQ(QorAnaliticaController::id_telefono, "9774d56d682e549c");
    EXPECT_EQ(QorAnaliticaController::Version, "1.0");
    // The whole address is compared, so the order of the parameters counts as well as their
    // values. The list having one entry also proves that a single request was sent.
    EXPECT_EQ(w.registrations(),
              (std::vector<std::string>{std::string(ConsentWorld::kAnalytics) +
                                        "?i=0&n=BailaCaras&p=Android&c=PT&l=pt&d=9774d56d682e549c"
                                        "&v=1.0"}));
    EXPECT_EQ(w.prefs().flushedInt("registrada"), 1);
    EXPECT_TRUE(w.host.logContains("aaa  QorAnalyticaController-114: instalación registrada"));
}

TEST(QorAnaliticaController, TheDeviceIdIsLoggedByItsLastFourCharactersOnly) {
    ConsentWorld w;
    w.build();
    w.startUp();
    ASSERT_EQ(w.registrations().size(), 1u);
    EXPECT_TRUE(w.host.logContains("id_telefono …549c"));
    // %E2%80%A6 is the percent-encoded UTF-8 form of the ellipsis, so the logged address carries
    // the shortened id although the request itself carries the full one.
    EXPECT_TRUE(w.host.logContains("&d=%E2%80%A6549c&"));  // the logged address
    // The first twelve of the id's sixteen characters must not turn up in any log line, whichever
    // component wrote it.
    for (const LogLine& line : w.host.log().lines())
        EXPECT_EQ(line.text.find("9774d56d682e"), std::string::npos) << line.text;
    // An id shorter than four characters is kept whole behind the ellipsis.
    EXPECT_EQ(QorAnaliticaController::idAbreviado("abc"), "…abc");
}

TEST(QorAnaliticaController, ARegistrationNotYetAcknowledgedIsSentAndAnAcknowledgedOneIsNot) {
    struct Case {
        std::optional<int> registrada;
        std::size_t enviadas;
    };
    // A missing key, 0 and -1 all lead to a request, while 1 and 7 suppress it, so the stored
    // number need not be exactly 1.
    for (const Case& c : {Case{std::nullopt, 1}, {0, 1}, {-1, 1}, {1, 0}, {7, 0}}) {
        ConsentWorld w;
        // Preloaded before the scene exists, as an earlier run would have left it. The -99 further
        // down is just the label a failure prints for a missing key.
        if (c.registrada) w.prefs().preload("registrada", *c.registrada);
        w.build();
        w.startUp();
        EXPECT_EQ(w.registrations().size(), c.enviadas) << c.registrada.value_or(-99);
    }
}

TEST(QorAnaliticaController, OnlyTheExactWordRecibidoAcknowledges) {
    struct Case {
        FakeHttpReply reply;
        const char* log;
    };
    const char* noRegistrada = "aaa QorAnalyticaController-118: instalación NO registrada: ";
    // The body is compared without trimming or case folding, so a trailing newline is enough to
    // refuse it. A failing status takes another branch and log line, even when its body is the
    // right word.
    for (const Case& c : {Case{{.body = "recibido\n"}, noRegistrada},
                          {{.body = "Recibido"}, noRegistrada},
                          {{.body = " recibido"}, noRegistrada},
                          {{.body = ""}, noRegistrada},
                          {{.status = 500, .body = "recibido"}, "aaa  QorAnalyticaController-106:"},
                          {{.status = 404}, "aaa  QorAnalyticaController-106:"}}) {
        ConsentWorld w;
        // Replaces the "recibido" answer that the world's constructor set up for this address.
        w.http().reply(ConsentWorld::kAnalytics, c.reply);
        w.build();
        w.startUp();
        ASSERT_EQ(w.registrations().size(), 1u);
        // Leaving the key unset is what makes the next start try again.
        EXPECT_FALSE(w.prefs().has("registrada")) << c.reply.body;
        EXPECT_TRUE(w.host.logContains(c.log)) << c.reply.body;
    }
}

TEST(QorAnaliticaController, QueryValuesAreSentWithoutSpacesAndPercentEncoded) {
    ConsentWorld w;
    // This callback runs inside the scene builder after construirConsentimiento(), so the
    // component already exists but has not yet copied its fields into the static members.
    w.build(kRedes, [](Engine& e) {
        auto* a = e.find("QorAnaliticaController")->getComponent<QorAnaliticaController>();
        a->productName = "Caras & Co Bailan";
        a->VersionCode = "2.0&v=9";
        a->AppID = 42;
    });
    // Setting the locale after build() still works because the device is read during startUp().
    w.bridge().locale = {"", "es"};
    w.startUp();
    ASSERT_EQ(w.registrations().size(), 1u);
    EXPECT_EQ(QorAnaliticaController::app_name, "Caras&CoBailan");
    EXPECT_EQ(QorAnaliticaController::IDApp, 42);
    // Spaces go first, then the rest is encoded: "Caras & Co Bailan" becomes "Caras&CoBailan" and
    // is sent as "Caras%26CoBailan". In the version, "2.0&v=9" becomes "2.0%26v%3D9", so its text
    // cannot turn into a second v parameter.
    EXPECT_EQ(w.registrations()[0], std::string(ConsentWorld::kAnalytics) +
                                        "?i=42&n=Caras%26CoBailan&p=Android&c=&l=es"
                                        "&d=9774d56d682e549c&v=2.0%26v%3D9");
}

TEST(QorAnaliticaController, AFailedRegistrationIsSentAgainAtTheNextStartWithoutReadingTheDevice) {
    ConsentWorld w;
    w.http().reply(ConsentWorld::kAnalytics, {.status = 503});
    w.build();
    w.startUp();
    ASSERT_EQ(w.registrations().size(), 1u);
    EXPECT_FALSE(w.prefs().has("registrada"));

    // A scene that brings the component again.
    w.http().reply(ConsentWorld::kAnalytics, {.body = "recibido"});
    // A second component in the same world finds the static values still filled in, which is the
    // case under test; a new world would have reset them.
    w.host.engine().createObject("OtraAnalitica").addComponent<QorAnaliticaController>();
    w.startUp();
    // The count covers the whole world: the failed request plus the repeated one.
    EXPECT_EQ(w.registrations().size(), 2u);
    EXPECT_EQ(w.prefs().flushedInt("registrada"), 1);
    // Still one read of each kind after two starts, so the second request was built from the
    // values kept by the first.
    EXPECT_EQ(w.bridge().secureReads, 1);
    EXPECT_EQ(w.bridge().localeReads, 1);

    // Once acknowledged, a further start sends nothing.
    w.host.engine().createObject("Tercera").addComponent<QorAnaliticaController>();
    w.startUp();
    EXPECT_EQ(w.registrations().size(), 2u);
}

TEST(QorAnaliticaController, ABridgeThatCannotAnswerEndsTheStartWithNoRegistration) {
    ConsentWorld w;
    w.bridge().localeFailure = "no default locale";
    w.build();
    w.startUp();
    EXPECT_TRUE(w.registrations().empty());
    EXPECT_FALSE(QorAnaliticaController::datosLeidos());
    // The id is read before the locale, so it survives the failure, while the country keeps its
    // initial "00". datosLeidos() stays false until the whole reading succeeds, and so the next
    // start reads again.
    EXPECT_EQ(QorAnaliticaController::id_telefono, "9774d56d682e549c") << "read before the failure";
    EXPECT_EQ(QorAnaliticaController::pais, "00");
    EXPECT_TRUE(w.host.logContains("no default locale"));

    // The next start reads again, and registers.
    w.bridge().localeFailure.clear();
    w.host.engine().createObject("OtraAnalitica").addComponent<QorAnaliticaController>();
    w.startUp();
    EXPECT_TRUE(QorAnaliticaController::datosLeidos());
    EXPECT_EQ(w.registrations().size(), 1u);
}

// Each block ends its world before the next begins, which resets the class state. A fresh SDK gets
// init and then activateApp, one already initialized gets activateApp alone, and a failed init is
// logged with no activation after it.
TEST(QorAnaliticaController, StartsTheSocialSdkOrReportsTheActivation) {
    {
        ConsentWorld w;
        w.build();
        w.startUp();
        EXPECT_EQ(w.social().calls, (std::vector<std::string>{"init", "activateApp"}));
    }
    {
        ConsentWorld w;
        w.social().initialized = true;
        w.build();
        w.startUp();
        EXPECT_EQ(w.social().calls, (std::vector<std::string>{"activateApp"}));
    }
    {
        ConsentWorld w;
        w.social().initSucceeds = false;
        w.build();
        w.startUp();
        EXPECT_EQ(w.social().calls, (std::vector<std::string>{"init"}));
        EXPECT_TRUE(w.host.logContains("Failed to Initialize the Facebook SDK"));
    }
}

TEST(QorAnaliticaController, TheAppsTimeStandsStillWhileTheSdkHidesIt) {
    ConsentWorld w;
    w.build();
    w.startUp();
    // The argument says whether the app is visible: false stops time at scale 0 and true brings it
    // back to 1.
    w.social().hide(false);
    EXPECT_EQ(w.host.engine().time().timeScale(), 0.0f);
    w.social().hide(true);
    EXPECT_EQ(w.host.engine().time().timeScale(), 1.0f);
}

TEST(QorAnaliticaController, AnAppEventGoesToTheSdkWithValueOneAndNoParameters) {
    ConsentWorld w;
    w.build();
    w.startUp();
    QorAnaliticaController::RegistrarEventoFacebookAnalytics("compartido");
    ASSERT_EQ(w.social().events.size(), 1u);
    EXPECT_EQ(w.social().events[0].name, "compartido");
    EXPECT_EQ(w.social().events[0].valueToSum, 1.0f);
    EXPECT_TRUE(w.social().events[0].parameters.empty());
}

}  // namespace
}  // namespace bc::test
