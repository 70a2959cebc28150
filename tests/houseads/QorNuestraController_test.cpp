// The house network's controller on the headless host at 1080 x 1920 with the
// fake web views: the catalogue request, the shared rotation, the page
// addresses, the three views with their close rules, and the back key.

#include "houseads/QorNuestraController.h"

#include <gtest/gtest.h>

#include "consent/QorAnaliticaController.h"
#include "platform/files/MemoryFileSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/houseads/HouseAdsWorld.h"

namespace bc {
namespace {

using test::HouseAdsWorld;
using test::kPages;
using test::recurso;
using R = QorNuestraController::Rotacion::Resultado;

// Three campaigns with banners and rewarded pages but no interstitial.
const std::string kSinInters = std::string("[") + R"({"_id":"c0","id_app":10,"recursos":[)" +
                               recurso("b0", "https://p.test/b0.html", "Banner") + "]}," +
                               R"({"_id":"c1","id_app":11,"recursos":[)" +
                               recurso("p1", "https://p.test/p1.html", "Incentivado") + "]}," +
                               R"({"_id":"c2","id_app":12,"recursos":[)" +
                               recurso("b2", "https://p.test/b2.html?v=2", "Banner") + "]}]";

// Returns the address from its first "?" on, with the "?" included, or an empty string when there
// is none, so that a check can leave out the host and path.
std::string query(const std::string& url) {
    const auto q = url.find('?');
    return q == std::string::npos ? std::string() : url.substr(q);
}

TEST(QorNuestraController, AsksForTheCatalogueWithEveryValueEncodedAndTheCategoriesInOrder) {
    HouseAdsWorld w;
    w.startUp();
    const auto& urls = w.host.fakeHttp()->requestedUrls();
    ASSERT_FALSE(urls.empty());
    // The catalogue request is the last one made because it needs the categories of the
    // configuration, which has to be answered first. The brackets of "categorias[]" stay as they
    // are; only values are encoded.
    EXPECT_EQ(urls.back(),
              "https://ads.test/get_campanas_cliente?pais=ES&idioma=es&categorias[]=a&"
              "categorias[]=b&plataforma=Android&user=admin&id=0&version=1");
    EXPECT_TRUE(w.host.logContains("aaa QorNuestraController-65: " + urls.back()));

    // A value holding "&" or "#" adds no parameter and cuts nothing.
    w.publi->categories = {"x&y=1#z"};
    QorAnaliticaController::Version = "2 beta";
    // This base has no slash at its end and the kAds of the first check has one; both give a
    // single slash before the path.
    EXPECT_EQ(w.nuestra->urlCampanyas("https://h.test"),
              "https://h.test/get_campanas_cliente?pais=ES&idioma=es&categorias[]=x%26y%3D1%23z&"
              "plataforma=Android&user=admin&id=0&version=2%20beta");
    w.publi->categories.clear();
    // Without categories the parameter is left out altogether instead of being sent empty.
    EXPECT_EQ(query(w.nuestra->urlCampanyas("https://h.test/")),
              "?pais=ES&idioma=es&plataforma=Android&user=admin&id=0&version=2%20beta");
    // Version belongs to the class, not to this world. Left at "2 beta" it would reach later
    // tests, which expect version=1 in their addresses.
    QorAnaliticaController::reiniciarEstadoDeClase();
}

TEST(QorNuestraController, NoCatalogueFromEmptyFailedOrOversizedReplies) {
    struct Caso {
        const char* nombre;
        FakeHttpReply reply;
        const char* linea;
    } casos[] = {
        {"empty array", {.body = "[]"}, "aaa QorNuestraController-85: no hay campañas"},
        {"empty object", {.body = "{}"}, "aaa QorNuestraController-85: no hay campañas"},
        {"not JSON", {.body = "<html>"}, "aaa QorNuestraController-80:"},
        {"error status", {.status = 500, .body = kSinInters}, "aaa QorNuestraController-70:"},
        {"over 1 MiB",
         {.body = "[" + std::string(1 << 20, ' ') + "]"},
         "aaa QorNuestraController-70: las campañas no llegaron: body larger than 1048576 bytes"},
    };
    // Each case gets a world of its own, since the reply has to be set before startUp registers
    // it. The error status carries a good catalogue to show that the status alone rejects it, and
    // the large body is 1048576 spaces plus two brackets, 1048578 bytes, just over the limit.
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        HouseAdsWorld w;
        w.campaignsReply = c.reply;
        w.startUp();
        EXPECT_FALSE(w.nuestra->campanyas.has_value());
        EXPECT_TRUE(w.host.logContains(c.linea));
        // Fallo and NadaEncontrado lead to different things: after Fallo the default page is
        // shown, while NadaEncontrado passes the request on to the next network.
        EXPECT_EQ(w.nuestra->rotar("Banner").resultado, R::Fallo);
        // Every kind falls back on its default page.
        w.nuestra->mostrarInterstitial(0);
        // rfind with position 0 can only match at the start, so a result of 0 means that the
        // address begins with this text. The tracking parameters after it are left unchecked here.
        EXPECT_EQ(
            w.lastLoad().rfind(
                std::string(kPages) + "publi/htmls/defaultInterAndroid.html?enviar_eventos=true&",
                0),
            0u);
    }
}

TEST(QorNuestraController, TheRotationOverCampaignsWithoutTheKindAsksEachOnceAndTheFirstTwice) {
    HouseAdsWorld w;
    w.campaigns = kSinInters;
    w.startUp();
    ASSERT_TRUE(w.nuestra->campanyas);
    // Starting at 1 the rotation asks c1, c2, c0 and then c1 again. Those four steps leave the
    // index at (1 + 4) % 3 = 2.
    w.nuestra->indiceCampanya = 1;
    EXPECT_EQ(w.nuestra->rotar("Interstitial").resultado, R::NadaEncontrado);
    EXPECT_EQ(w.nuestra->indiceCampanya, 2);

    // One index for every kind: a banner from 2, then from 0.
    auto b = w.nuestra->rotar("Banner");
    // The index already stands at c2, which has a banner. It is served at once and the index moves
    // one past it, (2 + 1) % 3 = 0.
    EXPECT_EQ(b.resultado, R::Encontrado);
    EXPECT_EQ(b.recurso.id, "b2");
    EXPECT_EQ(b.idCampanya, "c2");
    EXPECT_EQ(b.idAppCampanya, 12);
    EXPECT_EQ(w.nuestra->indiceCampanya, 0);
    EXPECT_EQ(w.nuestra->rotar("Incentivado").recurso.id, "p1");  // c0 has none: c1
    EXPECT_EQ(w.nuestra->indiceCampanya, 2);
}

TEST(QorNuestraController, AnEmptySlotStopsThisAndEveryLaterRotation) {
    HouseAdsWorld w;
    w.campaigns = std::string(R"([{"_id":"c0","recursos":[)") +
                  recurso("i0", "https://p.test/i0.html", "Interstitial") +
                  R"(]},{"_id":"c1"},{"_id":"c2","recursos":[)" +
                  recurso("b2", "https://p.test/b2.html", "Banner") + "]}]";
    w.startUp();
    ASSERT_TRUE(w.nuestra->campanyas);
    // c1 has no resources, so the reading ended there and slots 1 and 2 are both empty. The
    // rotation starts at c0, finds no banner in it, steps to slot 1 and fails there.
    EXPECT_EQ(w.nuestra->rotar("Banner").resultado, R::Fallo);
    EXPECT_EQ(w.nuestra->indiceCampanya, 1);
    // The index stays on the empty slot, so even the interstitial that c0 does hold is out of
    // reach from now on.
    for (const char* tipo : {"Banner", "Interstitial", "Incentivado"}) {
        EXPECT_EQ(w.nuestra->rotar(tipo).resultado, R::Fallo) << tipo;
        EXPECT_EQ(w.nuestra->indiceCampanya, 1);
    }
    // So the banner shows its default page.
    w.nuestra->mostrarBanner(0);
    EXPECT_EQ(w.lastLoad().rfind(std::string(kPages) + "publi/htmls/defaultBannerAndroid.html?", 0),
              0u);
}

TEST(QorNuestraController, PageAddressesCarryTheFlagAndTheTenEncodedParameters) {
    HouseAdsWorld w;
    w.campaigns = std::string(R"([{"_id":"c&1","id_app":42,"recursos":[)") +
                  recurso("r#1", "https://p.test/ad page.html?v=1", "Interstitial") + "," +
                  recurso("r2", "https://p.test/sin.html", "Banner") + "]}]";
    w.startUp();
    // These are class-wide values read when an address is built, so setting them after startUp is
    // early enough. They are put back at the end of the test.
    QorAnaliticaController::IDApp = 5;
    QorAnaliticaController::Version = "1.2";
    QorAnaliticaController::id_telefono = "dev 9";
    w.nuestra->mostrarInterstitial(0);
    // "?" already there: the flag joins with "&"; spaces load as "%20".
    EXPECT_EQ(w.lastLoad(),
              "https://p.test/ad%20page.html?v=1&enviar_eventos=true&app_origen=5&version_app=1.2&"
              "app_destino=42&id_ubicacion=App-Inter-1&id_recurso=r%231&id_campanya=c%261&"
              "idioma=es&pais=ES&plataforma=Android&id_dispositivo=dev%209");
    w.nuestra->mostrarBanner(0);
    // This resource has no query of its own, so the flag opens one with "?" where the interstitial
    // above needed "&".
    EXPECT_EQ(w.lastLoad().rfind("https://p.test/sin.html?enviar_eventos=true&app_origen=5&", 0),
              0u);
    // A placement the mediation does not have: the flag alone.
    w.nuestra->mostrarBanner(3);
    // The configuration has a single banner placement, so index 3 finds none. The campaign's page
    // is still shown, but without the parameters that would describe the placement.
    EXPECT_EQ(w.lastLoad(), "https://p.test/sin.html?enviar_eventos=true");
    QorAnaliticaController::reiniciarEstadoDeClase();

    // direccionPagina only joins the flag and leaves the space in the address alone. The "%20"
    // seen in the loads above is put in at a later step.
    EXPECT_EQ(QorNuestraController::direccionPagina("a b", ""), "a b?enviar_eventos=true");
}

TEST(QorNuestraController, DefaultPagesNameTheirResourceAndCampaign) {
    HouseAdsWorld w;
    w.startUp();
    // The world's catalogue is "[]", so all three requests fall back on default pages. The
    // interstitial and the rewarded ad share their resource and campaign ids, while the banner has
    // its own pair; whoever reads the tracking data tells the first two apart by id_ubicacion.
    struct Caso {
        std::function<void()> pedir;
        const char* pagina;
        const char* ids;
    } casos[] = {
        {[&] { w.nuestra->mostrarBanner(0); }, "defaultBannerAndroid.html",
         "app_destino=-1&id_ubicacion=App-Banner-1&id_recurso=bannerDefecto&id_campanya=defecto&"},
        {[&] { w.nuestra->mostrarInterstitial(0); }, "defaultInterAndroid.html",
         "app_destino=-1&id_ubicacion=App-Inter-1&id_recurso=interPorDefecto&id_campanya="
         "CampanyaPorDefecto&"},
        {[&] { w.nuestra->mostrarIncentivado(0); }, "defaultIncentivadoAndroid.html",
         "app_destino=-1&id_ubicacion=App-Premio-1&id_recurso=interPorDefecto&id_campanya="
         "CampanyaPorDefecto&"},
    };
    for (auto& c : casos) {
        c.pedir();
        // The whole address is compared, not just its start, so this also shows that an empty
        // device id still sends its parameter name.
        EXPECT_EQ(w.lastLoad(), std::string(kPages) + "publi/htmls/" + c.pagina +
                                    "?enviar_eventos=true&app_origen=0&version_app=1&" + c.ids +
                                    "idioma=es&pais=ES&plataforma=Android&id_dispositivo=");
    }
}

TEST(QorNuestraController, LaysOutTheViewsAndButtonsFromTheScreenSize) {
    HouseAdsWorld w;
    w.startUp();
    w.nuestra->mostrarBanner(0);
    // On a screen 1920 high a top margin of 1785 leaves the banner the lowest 135 pixels, across
    // the full width.
    EXPECT_EQ(w.lastView().top, 1785);
    EXPECT_EQ(w.lastView().left + w.lastView().right + w.lastView().bottom, 0);
    w.nuestra->mostrarInterstitial(0);
    // The page starts 120 pixels down, which is the height of the close buttons checked below, so
    // it leaves their strip free.
    EXPECT_EQ(w.lastView().top, 120);
    for (const char* boton : {"BotonCerrarInterstitial", "BotonCerrarIncentivado"}) {
        GameObject* b = nullptr;
        // The search goes through all of the engine's objects because the rewarded button sits in
        // a container that is still switched off at this point.
        for (GameObject* o : w.engine().allObjects())
            if (o->name() == boton) b = o;
        ASSERT_TRUE(b) << boton;
        RectTransform* r = b->getComponent<RectTransform>();
        // With 960 to the left and a width of 120 the numbers add up to the screen width of 1080,
        // and the 60 is half the button's height.
        EXPECT_EQ(r->sizeDelta(), Vector2(120, 120)) << boton;
        EXPECT_EQ(r->anchoredPosition(), Vector2(960, -60)) << boton;
    }
    const Text* contador = nullptr;
    for (GameObject* o : w.engine().allObjects())
        if (o->name() == "ContadorTexto") contador = o->getComponent<Text>();
    ASSERT_TRUE(contador);
    EXPECT_EQ(contador->fontSize, 32.0f);
    // This is the text as built, before any rewarded ad has been shown. Opening one replaces it
    // with the seconds left, 15 at first.
    EXPECT_EQ(contador->text, "22");
}

TEST(QorNuestraController, AnInterstitialOpensClosesAndIsReplacedWithItsEvents) {
    HouseAdsWorld w;
    w.startUp();
    // Drops whatever starting up has reported, so that the lists compared below hold only the
    // events of this test's own calls.
    w.takeEvents();
    w.nuestra->mostrarInterstitial(0);
    EXPECT_TRUE(w.child(0).activeSelf());
    EXPECT_TRUE(w.lastView().visible);
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"abierto Nuestra"}));

    // A page over it: the interstitial is closed and reported first; no tracking query.
    auto inter = w.views().views().back();
    // The page takes over the interstitial's container and its place as the open view, so the
    // running interstitial has to be closed first.
    w.nuestra->mostrarURL("https://zenkaro.test/publi/politica/privacidad.html");
    EXPECT_FALSE(inter->visible);  // at once; the object goes at the frame's end
    w.host.runFrames(1);
    EXPECT_TRUE(inter->destroyed);
    // Opening a plain page reports no "abierto"; the only event is the close of the interstitial
    // it replaced.
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"cerrado Nuestra"}));
    EXPECT_EQ(w.lastLoad(), "https://zenkaro.test/publi/politica/privacidad.html");
    EXPECT_TRUE(w.child(0).activeSelf());

    // Closing the page does report "cerrado", although its opening was not reported. A listener
    // that counts openings against closings therefore sees one opening and two closings here.
    w.nuestra->clickCerrarInter();
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"cerrado Nuestra"}));
    EXPECT_FALSE(w.child(0).activeSelf());
    // The view goes away with the object at the end of a frame, so it is still alive until one has
    // run.
    w.host.runFrames(1);
    EXPECT_TRUE(w.views().liveViews().empty());
    w.nuestra->clickCerrarInter();  // nothing open: nothing reported
    EXPECT_TRUE(w.takeEvents().empty());
}

TEST(QorNuestraController, TheRewardedViewUnlocksAfterItsCountdownAndRewardsOnce) {
    HouseAdsWorld w;
    w.startUp();
    w.takeEvents();
    w.nuestra->cargarIncentivado();
    // The world's catalogue is empty, and a rewarded ad still counts as ready because the default
    // page can be shown.
    EXPECT_TRUE(w.nuestra->isIncentivadoListo(0));
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"cargado Nuestra"}));

    w.nuestra->mostrarIncentivado(0);
    EXPECT_TRUE(w.child(2).activeSelf());
    // The second child of the rewarded container is the close button, and the second child of that
    // button holds the countdown.
    GameObject& contador =
        w.child(2).transform().child(1).gameObject().transform().child(1).gameObject();
    EXPECT_TRUE(contador.activeSelf());
    // The countdown text is written during a frame, so the number is there only once one has run.
    w.host.runFrames(1);
    const Text* texto = contador.getComponentInChildren<Text>();
    EXPECT_EQ(texto->text, "15");

    // Back during the countdown: the rewarded ad stays.
    w.back();
    EXPECT_EQ(w.views().liveViews().size(), 1u);
    // Each call moves the clock by one second and runs one frame. After 15 of them the text has
    // gone from 15 to 0, but the lock holds through that last second too.
    for (int s = 0; s < 15; ++s) w.seconds(1);
    EXPECT_EQ(texto->text, "0");
    w.nuestra->clickCerrarIncentivado();  // 0 is still the countdown
    EXPECT_EQ(w.views().liveViews().size(), 1u);
    EXPECT_TRUE(w.takeEvents().empty());

    // The 16th second ends the lock. The countdown object goes off and incentivadoBloqueadoHasta
    // becomes 0, the value that stands for "not locked".
    w.seconds(1);
    EXPECT_FALSE(contador.activeSelf());
    EXPECT_EQ(w.nuestra->incentivadoBloqueadoHasta, 0);
    EXPECT_TRUE(w.host.logContains("aaa: TIEMPO!!!! "));
    w.nuestra->clickCerrarIncentivado();
    w.host.runFrames(1);
    EXPECT_TRUE(w.views().liveViews().empty());
    EXPECT_FALSE(w.child(2).activeSelf());
    // A second close finds nothing open. The events of both calls are read together below, so a
    // repeated reward would show up, and so would a "cerrado", which this kind does not report.
    w.nuestra->clickCerrarIncentivado();
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"recompensa Nuestra"}));
}

TEST(QorNuestraController, TheBackKeyClosesTheFullScreenViewButNotALockedRewardedOne) {
    HouseAdsWorld w;
    w.startUp();
    w.back();  // nothing open
    w.takeEvents();
    EXPECT_TRUE(w.events.empty());

    // Both full-screen kinds are open at once, each in its own container. The back key then has to
    // close the interstitial and leave the rewarded ad alone, since its countdown is still
    // running.
    w.nuestra->mostrarIncentivado(0);
    w.nuestra->mostrarInterstitial(0);
    w.takeEvents();
    w.back();
    EXPECT_EQ(w.takeEvents(), (std::vector<std::string>{"cerrado Nuestra"}));
    // back() runs two frames, enough for the closed view to be gone from the live ones.
    ASSERT_EQ(w.views().liveViews().size(), 1u);
    EXPECT_TRUE(w.views().liveViews()[0]->visible);  // the rewarded one
    EXPECT_TRUE(w.child(2).activeSelf());
}

TEST(QorNuestraController, ASecondRewardedRequestWhileOneIsOpenIsRefused) {
    HouseAdsWorld w;
    w.startUp();
    w.nuestra->mostrarIncentivado(0);
    const auto made = w.views().views().size();
    w.nuestra->mostrarIncentivado(0);
    // The total of views made is compared, not the live ones, so a view that was made and thrown
    // away again would be noticed too.
    EXPECT_EQ(w.views().views().size(), made);
    EXPECT_TRUE(w.host.logContains("aaa QorNuestraController-400:"));
}

TEST(QorNuestraController, NothingOfTheKindHandsTheRequestToTheNextNetwork) {
    HouseAdsWorld w;
    w.campaigns = kSinInters;
    w.startUp();
    w.takeEvents();
    const auto made = w.views().views().size();
    // The placement lists "Nuestra" and then "Otra". The catalogue has no interstitial, so the
    // first gives up without showing a default page and the mediation goes on to "Otra", for which
    // the scene has no controller.
    PubliController::cargarInter(0);
    EXPECT_EQ(w.views().views().size(), made);
    EXPECT_TRUE(w.takeEvents().empty());  // no opening without a view
    EXPECT_TRUE(
        w.host.logContains("aaa PubliController-123: No hay ningún manejador de red para Otra"));

    // Rewarded: c0 has none, c1 has one, so this one is served...
    w.nuestra->indiceCampanya = 0;
    w.nuestra->mostrarIncentivado(0);
    EXPECT_EQ(w.lastLoad().rfind("https://p.test/p1.html?enviar_eventos=true&", 0), 0u);
}

TEST(QorNuestraController, TwoBannerRequestsMakeTwoViewsAndSwitchTheFirstOff) {
    HouseAdsWorld w;
    w.startUp();
    w.nuestra->mostrarBanner(0);
    auto primero = w.views().views().back();
    // Looked up while there is a single banner view, so the object found is surely that of the
    // first request.
    GameObject* objeto = w.engine().find("WebViewBanner");
    ASSERT_TRUE(objeto);
    w.nuestra->mostrarBanner(0);
    // The first view is only switched off, not destroyed, so both still count as live.
    EXPECT_EQ(w.views().liveViews().size(), 2u);
    EXPECT_FALSE(objeto->activeSelf());
    EXPECT_FALSE(primero->visible);
    EXPECT_TRUE(w.lastView().visible);
    // Hiding switches off the newer view and the banner container; the older view was off already.
    w.nuestra->ocultarBanner();
    EXPECT_FALSE(w.lastView().visible);
    EXPECT_FALSE(w.child(1).activeSelf());
}

TEST(QorNuestraController, ALoadedPageIsAskedForItsUserAgentAndErrorsAreLogged) {
    HouseAdsWorld w;
    // The failure applies to addresses that begin with this text, so it covers "roto.html" but not
    // "bien.html".
    w.views().failLoads("https://p.test/roto", "Could not connect");
    w.campaigns = std::string(R"([{"_id":"c","recursos":[)") +
                  recurso("b", "https://p.test/roto.html", "Banner") + "," +
                  recurso("i", "https://p.test/bien.html", "Interstitial") + "]}]";
    w.startUp();
    w.nuestra->mostrarInterstitial(0);
    // Taken before any frames run, so that the line logged on loading can be compared with exactly
    // the address asked for.
    const std::string url = w.lastLoad();
    // The fake view answers in later frames: first the loaded call with its address, and the user
    // agent comes back as a message from the page.
    w.host.runFrames(2);
    EXPECT_TRUE(w.host.logContains("aaa QorNuestraController-387: CallOnLoaded[" + url + "]"));
    EXPECT_TRUE(w.host.logContains(std::string("aaa QorNuestraController-373: CallFromJS[ua=") +
                                   FakeWebViewFactory::kUserAgent + "]"));
    w.nuestra->mostrarBanner(0);
    w.host.runFrames(2);
    EXPECT_TRUE(
        w.host.logContains("aaa QorNuestraController-199:2 CallOnError[Could not connect]"));
    EXPECT_FALSE(w.host.logContains("aaa QorNuestraController-207:"));
    EXPECT_TRUE(w.lastView().visible);  // it stays until closed
}

TEST(QorNuestraController, APackagedPageIsCopiedWithItsCompanionsAndOddNamesAreRefused) {
    HouseAdsWorld w;
    w.startUp();
    MemoryFileSystem& files = *w.host.memoryFiles();
    const std::string assets = files.assetsPath() + "/";
    files.put(assets + "mi pagina.html", "<html></html>");
    files.put(assets + "mi pagina.js", "var a;");
    // Only the page is asked for. The ".js" file with the same base name is copied along with it
    // because the page needs it beside itself in the data folder.
    w.nuestra->mostrarURL("mi pagina.html");
    w.host.runFrames(2);
    const std::string data = files.persistentDataPath() + "/";
    EXPECT_EQ(files.text(data + "mi pagina.html"), "<html></html>");
    EXPECT_EQ(files.text(data + "mi pagina.js"), "var a;");
    // The file on disk keeps the space in its name; only the address given to the view has it as
    // "%20".
    EXPECT_EQ(w.lastLoad(), "file://" + data + "mi%20pagina.html");

    // A name has to stay inside the assets folder, so both kinds of slash, ".." anywhere in the
    // name and an empty name are refused. "a..html" shows that ".." is refused even where it
    // climbs no folder.
    for (const char* nombre : {"../prefs.db", "sub/p.html", "sub\\p.html", "a..html", ""}) {
        const auto writes = files.writeCount();
        w.nuestra->mostrarURL(nombre);
        w.host.runFrames(2);
        // A refused name still gets a view of its own. Otherwise lastView would be that of the
        // page above, whose list of loads is not empty.
        EXPECT_TRUE(w.lastView().loads.empty()) << nombre;
        // The count of writes shows that nothing was copied before the refusal, which the empty
        // list of loads could not tell.
        EXPECT_EQ(files.writeCount(), writes) << nombre;
    }
    EXPECT_TRUE(w.host.logContains("aaa QorNuestraController-520:"));

    w.nuestra->mostrarURL("falta.html");  // nothing to copy: nothing shown, logged
    w.host.runFrames(2);
    EXPECT_TRUE(w.lastView().loads.empty());
    EXPECT_TRUE(
        w.host.logContains("aaa QorNuestraController-545: no se puede leer la página falta.html"));
}

TEST(QorNuestraController, RequestsBeforeTheCatalogueShowDefaultPages) {
    HouseAdsWorld w;
    // With never set the request stays open, so the body given here does not arrive and the
    // controller is still without a catalogue.
    w.campaignsReply = {.body = kSinInters, .never = true};
    w.startUp();
    EXPECT_TRUE(w.nuestra->isIncentivadoListo(0));
    w.nuestra->mostrarIncentivado(0);
    EXPECT_EQ(
        w.lastLoad().rfind(std::string(kPages) + "publi/htmls/defaultIncentivadoAndroid.html?", 0),
        0u);
}

TEST(QorNuestraController, WakesAsTheHouseNetworkAndIsReachableOnceStarted) {
    HouseAdsWorld w;
    w.startUp();
    EXPECT_EQ(w.nuestra->red, "Nuestra");
    EXPECT_EQ(w.nuestra->nombrePublico, "Zenkaro");
    EXPECT_EQ(w.nuestra->linkPoliticas, "https://zenkaro.test/publi/politica/privacidad.html");
    EXPECT_EQ(QorNuestraController::esta, w.nuestra);
    // The object has to outlive the scene that built it, since ads are asked for from later scenes
    // through the same controller.
    EXPECT_TRUE(w.nuestra->gameObject().survivesSceneLoad());
}

}  // namespace
}  // namespace bc
