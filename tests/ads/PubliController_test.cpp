/*
 * Runs PubliController inside an AdsWorld, whose scripted networks write each call they get to a
 * shared list the tests compare exactly. A world is given its HTTP reply first, then builds its
 * controller, then runs frames: the configuration is asked for as soon as the controller starts,
 * so a reply scripted later would come too late. Placement tables, the pacing clock and the
 * controller pointer are class-wide, so each case makes a world of its own and lets it end before
 * the next. From the configuration the tests move on to requests, pacing, scene loads and events,
 * and the last groups swap the scripted HTTP client for a real one talking to a local server.
 */
#include "ads/PubliController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/CurlHttpClient.h"
#include "platform/json/JsonNode.h"
#include "servers/adserver/AdServer.h"
#include "tests/ads/AdsWorld.h"

using namespace bc;
using namespace bc::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Three networks on every kind's placement 0; interstitial placement 1 is
// exempt from pacing.
std::string threeNetworkConfig(const std::string& head =
                                   "\"tiempo_entre_inter\":60,"
                                   "\"tiempo_entre_inters\":[0],"
                                   "\"categories\":[\"\"]") {
    // Tests count on these positions: Admob is asked first, Facebook second and Nuestra last.
    // Scripting Facebook to show therefore yields one pass and one show, with Nuestra left out.
    const std::vector<std::string> order{"Admob", "Facebook", "Nuestra"};
    // The number that ends an id is the table position plus one, so App-Interstitial-2 is
    // interstitial 1. The default head adds no per-showing gaps and no categories, because a list
    // holding just 0, read as integers, or just an empty string counts as empty; what remains is
    // the single gap of 60 seconds.
    return configJson(
        {placement("App-Banner-1", "banner", order),
         placement("App-Interstitial-1", "interstitial", order),
         placement("App-Interstitial-2", "interstitial", order, ",\"ignorarTiempos\":true"),
         placement("App-Incentivado-1", "incentivado", order)},
        head);
}

// A world whose configuration has been applied, with the three scripted networks.
struct Configured : AdsWorld {
    // The configure callback runs before the controller starts, which lets a test set its public
    // fields in time for the request. The closing takeCalls() drops the networks' start calls and
    // the popup, so a test that then reads the call list sees what its own requests caused and
    // nothing earlier.
    explicit Configured(const std::string& config = threeNetworkConfig(),
                        const std::function<void(PubliController&)>& configure = {}) {
        replyConfig(config);
        build({"Admob", "Facebook", "Nuestra"}, configure);
        startUp();
        takeCalls();
    }
    // Uses at() so that a misspelt or unbuilt network key throws here instead of quietly adding an
    // empty entry that would be dereferenced.
    ScriptedNetworkController& net(const std::string& key) { return *redes.at(key); }
};

// A world whose controller has started and built its defaults, with the
// configuration request still running: replies are applied by hand.
struct Started : AdsWorld {
    // The reply that never comes keeps the request open, so nothing but apply() can change the
    // defaults. One frame is enough for the controller to start and fill its default tables.
    explicit Started(const std::function<void(PubliController&)>& configure = {}) {
        reply({.never = true});
        build({"Admob", "Nuestra"}, configure);
        frames(1);
    }
    // Returns true when the whole reply was read and applied, false when the reading stopped at
    // some step. The object goes in wrapped because the reader refuses a bare object, as the
    // failure table further down shows.
    bool apply(const std::string& object) { return publi->aplicarDatosApp(wrapped(object)); }
};

// The kinds a test can request through request(). Native placements have tables and orders too,
// but no case here.
enum class Kind { Banner, Inter, Rewarded };

struct KindCase {
    Kind kind;
    const char* word;  // as the log lines name the kind
};

// Two waterfall tests index their own arrays of messages by position in this table, so a new or
// moved kind must be matched there as well.
const KindCase kKinds[] = {
    {Kind::Banner, "banner"}, {Kind::Inter, "inter"}, {Kind::Rewarded, "rewarded"}};

// Interstitials go through a class-wide function; the other two are called on the current
// controller, so a world with a started controller must exist or the pointer is null.
void request(Kind kind, int i) {
    switch (kind) {
        case Kind::Banner:
            PubliController::publiController->cargarBanner(i);
            break;
        case Kind::Inter:
            PubliController::cargarInter(i);
            break;
        case Kind::Rewarded:
            PubliController::publiController->mostrarIncentivado(i);
            break;
    }
}

// Returned by reference so that a test can write to the script in place. Setting otherwise to true
// makes the network show whatever it is asked for; left alone, it passes.
AdScript& scriptOf(ScriptedNetworkController& c, Kind kind) {
    return kind == Kind::Banner ? c.banner : kind == Kind::Inter ? c.inter : c.incentivado;
}

// Builds a reply with one placement, P-1, which lands at position 0 of its kind. The order is
// taken as raw JSON so a test can hand in odd lists such as one empty key. The reply's kind names
// are not the log words: an interstitial is "interstitial" here but "inter" in KindCase.
std::string config(const std::string& orderJson, Kind kind) {
    const char* tipo = kind == Kind::Banner  ? "banner"
                       : kind == Kind::Inter ? "interstitial"
                                             : "incentivado";
    return configJson({"{\"id_ubicacion\":\"P-1\",\"nombre_ubicacion\":\"" + std::string(tipo) +
                       "\",\"orden_redes\":" + orderJson + "}"});
}

}  // namespace

// ---- defaults and device identity ------------------------------------------------

TEST(PubliControllerDefaults, EveryKindGetsOneDefaultPlacementPerDefaultOrder) {
    // Each string in these lists becomes one placement, and hyphens part its networks. The lists
    // are filled in before the first frame because the defaults are built from them at start.
    Started w([](PubliController& p) {
        p.ordenPorDefectoBanners = {"Admob-Nuestra"};
        p.ordenPorDefectoInters = {"Admob-Nuestra", "Facebook--Nuestra"};
        p.ordenPorDefectoIncentivados = {"Nuestra"};
        p.ordenPorDefectoNativos = {"Admob", "Ludora"};
    });
    // The tables, orders and positions are references into the class and the controller, so a row
    // reads their live state and must not be used after the world ends.
    struct Row {
        const std::vector<QorUbicacion>& table;
        const std::vector<std::vector<std::string>>& orders;
        const std::vector<int>& positions;
        std::size_t at;
        std::string id, tipo;
        int width, heigth;
        std::string descripcion;
        std::vector<std::string> orden;
    };
    PubliController& p = *w.publi;
    // Interstitials and natives are checked at position 1 on purpose: there the id ends in 2 while
    // getIndiceUbicacion() gives 1, so mixing up the two numberings would show.
    // "Facebook--Nuestra" also proves that the empty piece between two hyphens is kept in the
    // stored order.
    const Row rows[] = {
        {PubliController::ubicacionesBanners,
         p.ordenBanners,
         PubliController::indicesCascadaBanner,
         0,
         "PorDefecto-Banner-728x90px-1",
         "Banner",
         728,
         90,
         "Banner",
         {"Admob", "Nuestra"}},
        {PubliController::ubicacionesInters,
         p.ordenInters,
         PubliController::indicesCascadaInter,
         1,
         "PorDefecto-Interstitial-720x1080px-2",
         "Interstitial",
         720,
         1080,
         "Interstitial",
         {"Facebook", "", "Nuestra"}},
        {PubliController::ubicacionesIncentivados,
         p.ordenIncentivados,
         PubliController::indicesCascadaIncentivados,
         0,
         "PorDefecto-Incentivado-720x1080px-1",
         "Incentivado",
         720,
         1080,
         "Incentivados",
         {"Nuestra"}},
        {PubliController::ubicacionesNativos,
         p.ordenNativos,
         PubliController::indicesCascadanativos,
         1,
         "PorDefecto-Nativo-720x720px-2",
         "Nativo",
         720,
         720,
         "Nativos",
         {"Ludora"}},
    };
    // Expected sizes in the order of the rows, one for each default order string above: one
    // banner, two interstitials, one rewarded, two natives.
    const std::size_t counts[] = {1, 2, 1, 2};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        SCOPED_TRACE(row.id);
        // Stops the test on a wrong size, since the lines below index the table and the orders at
        // row.at.
        ASSERT_EQ(row.table.size(), counts[r]);
        EXPECT_EQ(row.orders.size(), counts[r]);
        EXPECT_EQ(row.positions, std::vector<int>(counts[r], 0));
        const QorUbicacion& u = row.table[row.at];
        EXPECT_EQ(u.id, row.id);
        EXPECT_EQ(u.tipo, row.tipo);
        EXPECT_EQ(u.width, row.width);
        EXPECT_EQ(u.heigth, row.heigth);
        EXPECT_EQ(u.descripcion, row.descripcion);
        EXPECT_EQ(u.orden, row.orden);
        EXPECT_FALSE(u.ignorarTiempos);
        EXPECT_EQ(u.getIndiceUbicacion(), static_cast<int>(row.at));
        EXPECT_EQ(row.orders[row.at], row.orden);
    }
}

// The number of pieces is the number of hyphens plus one: "-Admob--" has three hyphens and gives
// four pieces, three of them empty. By the same count an empty text gives one empty piece, not an
// empty list.
TEST(PubliControllerDefaults, SplittingAnOrderKeepsEmptyPieces) {
    EXPECT_THAT(PubliController::dividirRedes("Admob-Nuestra"), ElementsAre("Admob", "Nuestra"));
    EXPECT_THAT(PubliController::dividirRedes("-Admob--"), ElementsAre("", "Admob", "", ""));
    EXPECT_THAT(PubliController::dividirRedes(""), ElementsAre(""));
}

// The country is put in upper case and the language is the first two letters of its name in lower
// case. Letters are counted, not bytes: "Ελληνικά" gives "ελ", which takes four bytes in UTF-8. A
// country shorter than two letters, such as "B", falls back to "00". The two are read apart, so a
// failure of one leaves the other correct, as the last two rows check.
TEST(PubliControllerDeviceIdentity, CountryAndLanguageAreTwoCharactersOrDoubleZero) {
    struct Row {
        std::string country, language, countryFailure, languageFailure;
        std::string pais, idioma, logLine;
    } rows[] = {
        {"ES", "español", "", "", "ES", "es", "aaa: ES - es"},
        {"es", "English", "", "", "ES", "en", "aaa: ES - en"},
        {"", "Deutsch", "", "", "00", "de", "aaa: 00 - de"},  // a locale without a country
        {"B", "português", "", "", "00", "po", "aaa: 00 - po"},
        {"GR", "Ελληνικά", "", "", "GR", "ελ", "aaa: GR - ελ"},
        {"ES", "español", "no activity", "", "00", "es", "aaa: 1654781no activity"},
        {"ES", "español", "", "no configuration", "ES", "00", "aaa: 1654782no configuration"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logLine);
        AdsWorld w;
        w.locale.countryValue = row.country;
        w.locale.languageNameValue = row.language;
        w.locale.countryFailure = row.countryFailure;
        w.locale.languageFailure = row.languageFailure;
        // With no reply and no networks, the first frame has little to do beyond detection, which
        // runs then and not while the world is built.
        w.reply({.never = true});
        w.build({});
        EXPECT_EQ(PubliController::pais, "00");  // until detected
        w.frames(1);
        EXPECT_EQ(PubliController::pais, row.pais);
        EXPECT_EQ(PubliController::idioma, row.idioma);
        EXPECT_TRUE(w.logged(row.logLine));
    }
}

// ---- the configuration request ------------------------------------------------------

TEST(PubliControllerConfigRequest, AsksTheAdServerOncePerRunWithItsQuery) {
    AdsWorld w;
    // The slash between base and path has to be supplied by the controller here, while the next
    // test passes a base that already ends in one; both must give exactly one slash.
    w.settings.adServerBaseUrl = "http://127.0.0.1:8080";  // no trailing slash
    w.http.reply("http://127.0.0.1:8080/get_app_cliente", {.body = wrapped(threeNetworkConfig())});
    w.engine.registerScene("Other", [](Engine&) {});
    w.build({"Admob"}, [](PubliController& p) {
        p.idApp = 7;
        p.versionApp = "2.1";
    });
    w.startUp();
    // The first controller outlives the scene change, so coming back to Main puts a second one
    // beside it. The address list must still hold one entry afterwards, which shows that the copy
    // sends no request of its own.
    w.engine.loadScene("Other");
    w.frames(2);
    w.engine.loadScene("Main");  // brings a second controller, which stays inert
    w.frames(3);
    EXPECT_THAT(w.http.requestedUrls(),
                ElementsAre("http://127.0.0.1:8080/get_app_cliente?id=7&version=2.1&user=admin"));
}

// The version is percent-encoded byte by byte in UTF-8, so "ó" becomes %C3%B3 and "&" becomes %26.
TEST(PubliControllerConfigRequest, AVersionCannotAddParametersOrCutTheAddress) {
    struct Row {
        std::string version, encoded;
    } rows[] = {
        {"1&user=root", "1%26user%3Droot"},
        {"2#frag", "2%23frag"},
        {"1 beta?x=1", "1%20beta%3Fx%3D1"},
        {"versión", "versi%C3%B3n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        // A bare controller with no world is enough, because building the address needs just its
        // own fields and the base passed in. The id is 0 as none was set.
        PubliController p;
        p.versionApp = row.version;
        const std::string url = p.urlDatosApp("https://ads.test/");
        EXPECT_EQ(url,
                  "https://ads.test/get_app_cliente?id=0&version=" + row.encoded + "&user=admin");
        // Two ampersands are the ones that part id, version and user; a third would mean the
        // version had added a parameter. A raw "#" would start the fragment, which HTTP clients do
        // not send, and so would cut off the user parameter.
        EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 2);
        EXPECT_EQ(url.find('#'), std::string::npos);
    }
}

// ---- applying the reply ---------------------------------------------------------------

TEST(PubliControllerConfig, TheReplySetsPacingCategoriesAndPlacementsThenStartsTheControllers) {
    // One reply covers several rules at once: a fractional gap, a resolution with blanks,
    // mixed-case kind names, a placement without a resolution, and a kind the controller does not
    // serve. Placements 1 of the interstitials and 0 of the banners are replaced, and the "video"
    // entry is passed over without failing the reading.
    AdsWorld w;
    w.replyConfig(
        "{\"id\":3,\"nombre\":\"Bailacaras\",\"tiempo_entre_inter\":45.9,"
        "\"tiempo_entre_inters\":[0,30,90],\"categories\":[\"musica\",\"baile\"],"
        "\"ubicaciones\":["
        "{\"id_ubicacion\":\"App-Banner-1\",\"nombre_ubicacion\":\"banner\","
        "\"resolucion_ubicacion\":\"320 x 50 px\",\"orden_redes\":[\"Facebook\",\"Nuestra\"],"
        "\"descripcion\":\"abajo\"},"
        "{\"id_ubicacion\":\"App-Interstitial-2\",\"nombre_ubicacion\":\"Interstitial\","
        "\"orden_redes\":[\"Nuestra\"],\"ignorarTiempos\":true},"
        "{\"id_ubicacion\":\"App-Incentivado-1\",\"nombre_ubicacion\":\"INCENTIVADO\","
        "\"orden_redes\":[\"Admob\"]},"
        "{\"id_ubicacion\":\"App-Video-9\",\"nombre_ubicacion\":\"video\",\"orden_redes\":[\"X\"]}"
        "]}");
    w.build({"Admob", "Nuestra"});
    w.startUp();

    PubliController& p = *w.publi;
    EXPECT_EQ(p.tiempoEntreInterstitials, 45);
    EXPECT_THAT(p.tiempos_entre_inters, ElementsAre(0, 30, 90));
    EXPECT_THAT(p.categories, ElementsAre("musica", "baile"));

    const QorUbicacion& banner = PubliController::ubicacionesBanners[0];
    EXPECT_EQ(banner.id, "App-Banner-1");
    EXPECT_EQ(banner.width, 320);
    EXPECT_EQ(banner.heigth, 50);
    EXPECT_EQ(banner.descripcion, "abajo");
    // Facebook was not built in this world, yet it stays in the order: the reply's keys are stored
    // as text and matched to controllers later, when a placement is requested.
    EXPECT_THAT(p.ordenBanners[0], ElementsAre("Facebook", "Nuestra"));
    // Placement 0 of the interstitials is not in the reply: it keeps its default.
    EXPECT_EQ(PubliController::ubicacionesInters[0].id, "PorDefecto-Interstitial-720x1080px-1");
    EXPECT_THAT(p.ordenInters[0], ElementsAre("Admob", "Nuestra"));
    EXPECT_EQ(PubliController::ubicacionesInters[1].tipo, "Interstitial");
    EXPECT_EQ(PubliController::ubicacionesInters[1].width, 0);  // "0x0px" when absent
    EXPECT_TRUE(PubliController::ubicacionesInters[1].ignorarTiempos);
    EXPECT_THAT(p.ordenInters[1], ElementsAre("Nuestra"));
    EXPECT_THAT(p.ordenIncentivados[0], ElementsAre("Admob"));

    // Each controller once, in table order, then the consent popup.
    EXPECT_THAT(*w.calls, ElementsAre("Admob inicializar", "Nuestra inicializar", "popup"));
    EXPECT_EQ(w.redes["Admob"]->iac, w.publi);
    EXPECT_EQ(w.errorCount(), 0u);
}

// Gaps lose their fraction toward zero, so 45.9 gives 45 and -3.7 gives -3; numeric text is
// converted and other text gives 0. Flags follow a different rule, where the number 0 and the text
// "0" both count as set, and what counts as unset is false, "false", an empty text, null or a
// missing member.
TEST(PubliControllerConfig, NumbersAndBooleansReadLeniently) {
    struct GapRow {
        std::string member;  // empty: absent
        int gap;
    } gaps[] = {{"45.9", 45}, {"-3.7", -3}, {"\"12\"", 12}, {"\"abc\"", 0}, {"null", 0}, {"", 60}};
    for (const GapRow& row : gaps) {
        SCOPED_TRACE("tiempo_entre_inter " + row.member);
        Started w;
        // A leftover value that no row expects. It shows that a null gap is really written as 0
        // and a missing one really resets to 60, instead of the old value staying.
        w.publi->tiempoEntreInterstitials = 99;
        const std::string head =
            (row.member.empty() ? "" : "\"tiempo_entre_inter\":" + row.member + ",") +
            "\"tiempo_entre_inters\":[],\"categories\":[]";
        ASSERT_TRUE(w.apply(configJson({placement("A-1", "banner", {"Admob"})}, head)));
        EXPECT_EQ(w.publi->tiempoEntreInterstitials, row.gap);
    }

    struct FlagRow {
        std::string member;  // empty: absent
        bool ignorar;
    } flags[] = {{"0", true},       {"\"0\"", true},  {"1", true},          {"true", true},
                 {"\"yes\"", true}, {"false", false}, {"\"false\"", false}, {"\"\"", false},
                 {"null", false},   {"", false}};
    for (const FlagRow& row : flags) {
        SCOPED_TRACE("ignorarTiempos " + row.member);
        Started w;
        const std::string extra = row.member.empty() ? "" : ",\"ignorarTiempos\":" + row.member;
        ASSERT_TRUE(w.apply(configJson({placement("A-1", "interstitial", {"Admob"}, extra)})));
        EXPECT_EQ(PubliController::ubicacionesInters[0].ignorarTiempos, row.ignorar);
    }
}

// A list whose single element reads as the type's empty value counts as no list. That makes [0]
// empty as integers but {"0"} as texts, while [""] is empty as both. Two elements are enough to
// switch the rule off: [0,0] stays {0, 0}. Anything that is neither array nor object gives an
// empty list without an error.
TEST(PubliControllerConfig, ArraysWithNoElementsOrOneEmptyValueAreNone) {
    struct Row {
        std::string json;
        std::vector<int> ints;
        std::vector<std::string> texts;
    } rows[] = {
        {"[]", {}, {}},
        {"5", {}, {}},
        {"\"a,b\"", {}, {}},
        {"null", {}, {}},
        {"[0]", {}, {"0"}},
        {"[\"\"]", {}, {}},
        {"[0,0]", {0, 0}, {"0", "0"}},
        {"[30, 90.7, \"7\", \"x\"]", {30, 90, 7, 0}, {"30", "90.7", "7", "x"}},
        {"[\"a\",\"\"]", {0, 0}, {"a", ""}},
        {"{\"k\":4,\"j\":5}", {4, 5}, {"4", "5"}},  // an object's values, in order
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const JsonParseResult node = parseJson(row.json);
        // Stops before the node is dereferenced, so a slip in a row's own JSON is reported as
        // such.
        ASSERT_TRUE(node) << node.error;
        EXPECT_EQ(PubliController::GetIntArray(*node), row.ints);
        EXPECT_EQ(PubliController::GetStringArray(*node), row.texts);
    }
}

// Width and height must both be whole numbers that fit an int, parted by a lower-case x:
// "728X90px" and "7.5x90" fail, and 99999999999 is refused, not wrapped. A third part is ignored,
// so "728x90x5" reads as 728 by 90. A missing member gives 0 by 0, but one that is present and
// empty fails.
TEST(PubliControllerConfig, AResolutionReadsWithBlanksAnywhereOrFailsTheReading) {
    struct Row {
        std::string member;  // empty: absent
        bool reads;
        int width, heigth;
    } rows[] = {
        {"\"728x90px\"", true, 728, 90},
        {"\" 728 x 90 px\"", true, 728, 90},
        {"\"728x90\"", true, 728, 90},
        {"\"300x250pxpx\"", true, 300, 250},
        {"\"728x90x5\"", true, 728, 90},
        {"\"+728x90\"", true, 728, 90},
        {"", true, 0, 0},
        {"\"728X90px\"", false, 0, 0},
        {"\"728px\"", false, 0, 0},
        {"\"728x\"", false, 0, 0},
        {"\"x90\"", false, 0, 0},
        {"\"72a8x90px\"", false, 0, 0},
        {"\"7.5x90\"", false, 0, 0},
        {"\"99999999999x1\"", false, 0, 0},
        {"\"\"", false, 0, 0},
        {"728", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        const std::string res =
            row.member.empty() ? "" : "\"resolucion_ubicacion\":" + row.member + ",";
        // The order is there in every row because its absence would also fail the reading and hide
        // what the resolution does.
        const JsonParseResult node = parseJson("[{" + res + "\"orden_redes\":[\"Admob\"]}]");
        ASSERT_TRUE(node);
        std::string error;
        const auto ubs = PubliController::GetUbicacionesFromJson(*node, error);
        ASSERT_EQ(ubs.has_value(), row.reads) << error;
        // On failure the result is an empty optional and the reason is in the error text, so the
        // row ends here, before the sizes are read through the optional.
        if (!ubs) {
            EXPECT_THAT(error, ::testing::HasSubstr("resolución"));
            continue;
        }
        EXPECT_EQ((*ubs)[0].width, row.width);
        EXPECT_EQ((*ubs)[0].heigth, row.heigth);
    }
}

// The kind is compared without regard to case, and entries are taken in reply order, so the second
// placement for interstitial 1 wins. The kind is checked before the index: an entry with an empty
// id has no index to read and would fail the reading if its kind were served.
TEST(PubliControllerConfig, PlacementsFileByKindInAnyCaseAndALaterOneReplacesAnEarlier) {
    Started w;
    ASSERT_TRUE(w.apply(configJson({
        placement("A-Interstitial-2", "Interstitial", {"Facebook"}),
        placement("B-Interstitial-2", "interstitial", {"Nuestra"}),  // same kind and index
        placement("C-Interstitial-1", "INTERSTITIAL", {"Admob"}),
        placement("Native-1", "nativo", {"Ludora"}),
        placement("Odd-77", "video", {"X"}),  // other kinds are skipped,
        placement("", "", {"X"}),             // whatever their index
    })));
    EXPECT_EQ(PubliController::ubicacionesInters[1].id, "B-Interstitial-2");
    EXPECT_THAT(w.publi->ordenInters[1], ElementsAre("Nuestra"));
    EXPECT_EQ(PubliController::ubicacionesInters[0].id, "C-Interstitial-1");
    EXPECT_THAT(w.publi->ordenNativos[0], ElementsAre("Ludora"));
    // Kinds the reply does not mention keep their defaults.
    EXPECT_EQ(PubliController::ubicacionesBanners[0].id, "PorDefecto-Banner-728x90px-1");
    // Entries from the reply overwrite default ones and the table keeps its length. This is also
    // why position 2 of two is an error in the failure table below.
    EXPECT_EQ(PubliController::ubicacionesInters.size(), 2u);
}

// Every failure of the reading ends it at its step, keeps what was applied
// before, starts no controller, shows nothing and never crashes.
TEST(PubliControllerConfig, AFailedReadingKeepsEarlierValuesAndStartsNoController) {
    // The gap, the list of gaps, the categories and the placements are read in that order, and the
    // first failure ends the reading. So a reply without categories leaves 45 and {5, 6} applied
    // with no categories, while a body that cannot be parsed leaves the starting values, 60 and
    // two empty lists.
    const std::string pacing = "\"tiempo_entre_inter\":45,\"tiempo_entre_inters\":[5,6]";
    const std::string head = pacing + ",\"categories\":[\"musica\"]";
    // A valid placement goes along in many rows so that the failure can come from nothing but the
    // member under test. In the status 500 row the body is entirely valid, which shows that the
    // status alone is enough to refuse it.
    const std::string good = placement("A-Interstitial-1", "interstitial", {"Admob"});
    struct Row {
        std::string name;
        FakeHttpReply reply;
        int gap;                        // tiempoEntreInterstitials afterwards
        std::vector<int> gaps;          // tiempos_entre_inters afterwards
        std::vector<std::string> cats;  // categories afterwards
    } rows[] = {
        {"unreachable server", {.networkError = "Connection refused"}, 60, {}, {}},
        {"status 500 with a configuration body",
         {.status = 500, .body = wrapped(configJson({good}, head))},
         60,
         {},
         {}},
        {"empty body", {.body = ""}, 60, {}, {}},
        {"one character", {.body = "["}, 60, {}, {}},
        {"garbage", {.body = "<html>Bad gateway</html>"}, 60, {}, {}},
        {"an empty array", {.body = "[]"}, 60, {}, {}},
        {"not an object", {.body = "[[1,2]]"}, 60, {}, {}},
        {"unwrapped object", {.body = configJson({good}, head)}, 60, {}, {}},
        {"missing tiempo_entre_inters",
         {.body = wrapped("{\"tiempo_entre_inter\":45,\"categories\":[],\"ubicaciones\":[" + good +
                          "]}")},
         45,
         {},
         {}},
        {"missing categories",
         {.body = wrapped("{" + pacing + ",\"ubicaciones\":[" + good + "]}")},
         45,
         {5, 6},
         {}},
        {"missing ubicaciones", {.body = wrapped("{" + head + "}")}, 45, {5, 6}, {"musica"}},
        {"empty ubicaciones", {.body = wrapped(configJson({}, head))}, 45, {5, 6}, {"musica"}},
        {"ubicaciones not a list",
         {.body = wrapped("{" + head + ",\"ubicaciones\":7}")},
         45,
         {5, 6},
         {"musica"}},
        {"placement without orden_redes",
         {.body = wrapped(configJson(
              {good, "{\"id_ubicacion\":\"B-1\",\"nombre_ubicacion\":\"banner\"}"}, head))},
         45,
         {5, 6},
         {"musica"}},
        {"bad resolution",
         {.body = wrapped(configJson({"{\"id_ubicacion\":\"B-1\",\"nombre_ubicacion\":\"banner\","
                                      "\"resolucion_ubicacion\":\"728by90\",\"orden_redes\":[]}"},
                                     head))},
         45,
         {5, 6},
         {"musica"}},
        {"interstitial index 2 of two",
         {.body = wrapped(
              configJson({placement("A-Interstitial-3", "interstitial", {"Admob"})}, head))},
         45,
         {5, 6},
         {"musica"}},
        {"index -1",
         {.body = wrapped(configJson({placement("A-Banner-0", "banner", {"Admob"})}, head))},
         45,
         {5, 6},
         {"musica"}},
        {"index not a number",
         {.body = wrapped(configJson({placement("Banner-uno", "Banner", {"Admob"})}, head))},
         45,
         {5, 6},
         {"musica"}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        AdsWorld w;
        w.reply(row.reply);
        w.build({"Admob", "Nuestra"});
        w.startUp();
        EXPECT_FALSE(w.configured());
        EXPECT_THAT(*w.calls, IsEmpty());  // no controller started, no popup
        // Every failure, from a refused connection to a bad index, ends in this same log line,
        // which the end-to-end tests also wait for.
        EXPECT_TRUE(w.logged("aaa PubliController-228: Error leyendo la configuración: "));
        EXPECT_EQ(w.publi->tiempoEntreInterstitials, row.gap);
        EXPECT_EQ(w.publi->tiempos_entre_inters, row.gaps);
        EXPECT_EQ(w.publi->categories, row.cats);

        // The default placements are still there, so these requests get as far as the order's
        // first key, Admob. They end at the lookup because the table of controllers is not made
        // until a configuration has been applied.
        PubliController::cargarInter(0);
        w.publi->cargarBanner(0);
        w.publi->mostrarIncentivado(0);
        w.frames(2);
        EXPECT_THAT(*w.calls, IsEmpty());
        EXPECT_TRUE(w.logged("No hay controlador para la red Admob"));
    }
}

// Orders are written while the placements are being walked, but the placements themselves are not
// stored unless the walk succeeds. Here the first entry has changed order 0 by the time position 2
// proves to be outside the table, so the new order stands beside the default placement.
TEST(PubliControllerConfig, AnIndexFailureAfterSomeOrdersKeepsThoseOrdersButNoPlacement) {
    Started w;
    EXPECT_FALSE(w.apply(configJson({placement("A-Interstitial-1", "interstitial", {"Facebook"}),
                                     placement("A-Interstitial-3", "interstitial", {"Ludora"})})));
    EXPECT_THAT(w.publi->ordenInters[0], ElementsAre("Facebook"));
    EXPECT_EQ(PubliController::ubicacionesInters[0].id, "PorDefecto-Interstitial-720x1080px-1");
    EXPECT_TRUE(w.logged("\"A-Interstitial-3\""));
    EXPECT_FALSE(w.configured());
}

TEST(PubliControllerConfig, AReplyArrivingFramesLaterIsAppliedThen) {
    AdsWorld w;
    // Four frames are too few for a delay of five and eight are enough. The check leaves room on
    // both sides, so it does not depend on the exact frame in which the reply is handed over.
    w.reply({.body = wrapped(threeNetworkConfig()), .delayFrames = 5});
    w.build({"Admob"});
    w.frames(4);
    EXPECT_FALSE(w.configured());
    w.frames(4);
    EXPECT_TRUE(w.configured());
}

// ---- the controller table -------------------------------------------------------------

TEST(PubliControllerTable, AnObjectWithoutControllerOrAFailingStartIsLoggedAndTheRestStart) {
    // Starting a network is guarded one object at a time: an exception or an object without a
    // network controller costs one log line, and the loop, the popup and the configured state go
    // on as usual.
    AdsWorld w;
    w.replyConfig(config("[\"Nuestra\"]", Kind::Banner));
    w.build({"Admob", "Nuestra"}, [&w](PubliController& p) {
        w.redes["Admob"]->throwsInInicializar = true;
        GameObject& bare = w.engine.createObject("Vacio");
        // Position 1 puts the empty object between the two networks, so both the start loop and a
        // later lookup of Nuestra have to pass it. It is also the number in the message, "El
        // objeto 1".
        p.controladoresRedes.insert(p.controladoresRedes.begin() + 1, bare.handle());
    });
    w.startUp();
    EXPECT_TRUE(w.configured());
    EXPECT_THAT(*w.calls, ElementsAre("Admob inicializar", "Nuestra inicializar", "popup"));
    EXPECT_TRUE(
        w.logged("aaa PubliController-110: Error en Controladores Redes, no se puede cargar "
                 "el QorControladorRed. Admob failed to start"));
    EXPECT_TRUE(
        w.logged("aaa PubliController-110: Error en Controladores Redes, no se puede cargar "
                 "el QorControladorRed. El objeto 1 (Vacio) no lleva un controlador de red"));
    w.takeCalls();

    // Admob stays in the table although its start failed; the scan for Nuestra
    // meets the empty entry first.
    w.publi->cargarBanner(0);
    EXPECT_THAT(*w.calls, IsEmpty());
    EXPECT_TRUE(w.logged("aaa PubliController-153: Error obteniendo el controlador para la red: "));
    EXPECT_TRUE(w.logged("No hay controlador para la red Nuestra"));
}

// The order's key and the controller's key are compared without regard to case. The log then
// prints the controller's spelling, so it reads "Admob" even where the order says "ADMOB".
TEST(PubliControllerTable, LookupIgnoresLetterCase) {
    for (const char* key : {"ADMOB", "admob", "AdMoB", "Admob"}) {
        SCOPED_TRACE(key);
        Configured w(config("[\"" + std::string(key) + "\"]", Kind::Banner));
        w.net("Admob").banner.otherwise = true;
        w.publi->cargarBanner(0);
        EXPECT_THAT(*w.calls, ElementsAre("Admob shows banner 0"));
        EXPECT_TRUE(w.logged("aaa11: Lanzando Banner Admob"));  // the controller's own key
    }
}

TEST(PubliControllerTable, AControllerThatNeverWokeIsNotFoundByItsKey) {
    AdsWorld w;
    w.replyConfig(config("[\"Admob\"]", Kind::Banner));
    w.build({"Admob"}, [&w](PubliController&) {
        // Must happen before the first frame, as a network takes its key when it wakes. The object
        // is still named Admob, yet the lookup misses it, because it compares getRed() and not the
        // object's name.
        w.engine.find("Admob")->setActive(false);  // never wakes: its key stays "unknown"
    });
    w.startUp();
    EXPECT_EQ(w.redes["Admob"]->getRed(), "unknown");
    w.publi->cargarBanner(0);
    EXPECT_TRUE(w.logged("aaa PubliController-123: No hay ningún manejador de red para Admob"));
    EXPECT_TRUE(w.logged("No hay controlador para la red Admob"));
}

// ---- the waterfalls ------------------------------------------------------------------------

TEST(PubliControllerWaterfall, NetworksAreTriedInOrderUntilOneShows) {
    // A network answers a request by showing or passing, and a pass hands the placement to the
    // next key in the order. The exact match also proves that Nuestra, third in line, is not asked
    // once Facebook has shown.
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.word);
        Configured w;
        scriptOf(w.net("Facebook"), k.kind).otherwise = true;
        request(k.kind, 0);
        EXPECT_THAT(*w.calls, ElementsAre("Admob passes " + std::string(k.word) + " 0",
                                          "Facebook shows " + std::string(k.word) + " 0"));
    }
}

TEST(PubliControllerWaterfall, EveryRequestStartsFromTheFirstNetwork) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.word);
        // A gap of -1 switches pacing off. A request passes when strictly more seconds than the
        // gap have gone by, and two requests in the same second are 0 apart: 0 is more than -1 but
        // not more than 0, so even a gap of 0 would refuse the second.
        Configured w(
            threeNetworkConfig("\"tiempo_entre_inter\":-1,\"tiempo_entre_inters\":[],"
                               "\"categories\":[]"));  // no pacing
        scriptOf(w.net("Facebook"), k.kind).otherwise = true;
        request(k.kind, 0);
        request(k.kind, 0);
        const std::string pass = "Admob passes " + std::string(k.word) + " 0";
        const std::string show = "Facebook shows " + std::string(k.word) + " 0";
        // The second request asks Admob again instead of going on from Facebook, where the first
        // one ended, so the position in the order is not carried from one request to the next.
        EXPECT_THAT(*w.calls, ElementsAre(pass, show, pass, show));
    }
}

// No script is set, so all three networks pass and leave one call each. Reaching the end is logged
// and is not an error for the caller; the request simply returns.
TEST(PubliControllerWaterfall, AnUsedUpOrderEndsTheWaterfall) {
    const char* ends[] = {"La cascada ha terminado sin poder cargar ningún banner",
                          "La cascada ha terminado sin poder cargar ningún inter",
                          "La cascada ha terminado sin poder cargar ningún incentivado"};
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        SCOPED_TRACE(kKinds[i].word);
        Configured w;
        request(kKinds[i].kind, 0);
        EXPECT_EQ(w.calls->size(), 3u);
        EXPECT_TRUE(w.logged(ends[i]));
    }
}

// Nuestra is scripted to show, yet it is not reached: an unknown key ends the request at once and
// is not skipped like a network that passes.
TEST(PubliControllerWaterfall, AKeyWithoutAControllerEndsTheWaterfall) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.word);
        Configured w(config("[\"Admob\",\"Ghost\",\"Nuestra\"]", k.kind));
        scriptOf(w.net("Nuestra"), k.kind).otherwise = true;
        request(k.kind, 0);
        EXPECT_THAT(*w.calls, ElementsAre("Admob passes " + std::string(k.word) + " 0"));
        EXPECT_TRUE(w.logged("aaa PubliController-123: No hay ningún manejador de red para Ghost"));
        EXPECT_TRUE(w.logged("No hay controlador para la red Ghost"));
    }
}

// A list of one empty key is read as an empty list, so the waterfall is over before any lookup.
// That is why the log must have the end message but no search for a controller.
TEST(PubliControllerWaterfall, AnOrderOfOneEmptyKeyIsNoOrderAtAll) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.word);
        Configured w(config("[\"\"]", k.kind));
        request(k.kind, 0);
        EXPECT_THAT(*w.calls, IsEmpty());
        EXPECT_TRUE(w.logged("La cascada ha terminado sin poder cargar ningún"));
        EXPECT_FALSE(w.logged("Buscando el controlador"));
    }
}

TEST(PubliControllerWaterfall, APlacementOutsideItsKindDoesNothing) {
    const char* names[] = {"El banner ", "El inter ", "El incentivado "};
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        // One position below the table, one past its end and one very far past it. Admob is
        // scripted to show, so a request that slipped through the range check would leave a call.
        for (int index : {-1, 4, 1 << 30}) {
            SCOPED_TRACE(std::string(names[i]) + std::to_string(index));
            Configured w;
            scriptOf(w.net("Admob"), kKinds[i].kind).otherwise = true;
            request(kKinds[i].kind, index);
            EXPECT_THAT(*w.calls, IsEmpty());
            EXPECT_TRUE(w.logged(names[i] + std::to_string(index) +
                                 " que estás intentando cargar no existe."));
            // The range is checked before the clock is touched. Otherwise a bad position would
            // start the gap, and a valid request right after it would be refused.
            EXPECT_EQ(PubliController::tiempo_ultimo_inter, 0);  // the pacing clock stays
        }
    }
}

TEST(PubliControllerWaterfall, BeforeTheConfigurationNothingIsShownButPacingRuns) {
    AdsWorld w;
    w.reply({.never = true});
    w.build({"Admob", "Nuestra"});
    w.frames(1);

    const std::size_t before = w.engine.log().size();
    w.publi->OcultarBanners();
    EXPECT_EQ(w.engine.log().size(), before);  // does nothing, reports nothing

    w.publi->cargarBanner(0);
    EXPECT_TRUE(
        w.logged("aaa PubliController-153: Error obteniendo el controlador para la red: "
                 "la tabla de controladores aún no existe"));
    EXPECT_TRUE(w.logged("No hay controlador para la red Admob"));

    PubliController::cargarInter(0);
    // The clock takes the time of the request although no network could show anything. A request
    // that passes pacing therefore uses up the gap whether or not an interstitial appears.
    EXPECT_EQ(PubliController::tiempo_ultimo_inter, 1'800'000'000);

    // Preloading walks the configured objects, not the table made from the configuration, so
    // before the reply each of the two objects fails and is logged in turn.
    w.publi->cargarIncentivado();
    std::size_t preloadErrors = 0;
    for (const auto& line : w.engine.log().lines()) {
        preloadErrors += line.text.starts_with(
            "aaa PubliController-91: Error en Controladores Redes, no se puede cargar el "
            "Incentivado. ");
    }
    EXPECT_EQ(preloadErrors, 2u);  // one per controller object
    EXPECT_THAT(*w.calls, IsEmpty());
}

// Each network is guarded separately here, so Nuestra is still asked to preload after Facebook
// throws. Hiding banners, tested next, has one guard around the whole walk instead.
TEST(PubliControllerWaterfall, PreloadingRewardedVideosGoesOnPastAFailingController) {
    Configured w;
    w.net("Facebook").throwsInCargarIncentivado = true;
    w.publi->cargarIncentivado();
    EXPECT_THAT(*w.calls, ElementsAre("Admob cargarIncentivado", "Facebook cargarIncentivado",
                                      "Nuestra cargarIncentivado"));
    EXPECT_TRUE(
        w.logged("aaa PubliController-91: Error en Controladores Redes, no se puede cargar "
                 "el Incentivado. Facebook cannot preload"));
}

// The throw ends the walk, so Nuestra is not asked to hide its banner, and the error count stays
// put because this failure is swallowed without a log line.
TEST(PubliControllerWaterfall, HidingBannersStopsSilentlyAtTheFirstFailingController) {
    Configured w;
    w.net("Facebook").throwsInOcultarBanner = true;
    const std::size_t errors = w.errorCount();
    w.publi->OcultarBanners();
    EXPECT_THAT(*w.calls, ElementsAre("Admob ocultarBanner", "Facebook ocultarBanner"));
    EXPECT_EQ(w.errorCount(), errors);
}

// ---- pacing -------------------------------------------------------------------------------

namespace {

// One request in a pacing run. The advance counts from the step before, not from the start of the
// run, so the times since the last passing request have to be added up across refused steps.
struct PacingStep {
    double advance;  // seconds on the wall clock before the request
    int placement;
    bool moreApps;  // through ClickMoreApps
    bool passes;
};

// Plays all steps in one world, so the clock and the place in the gap list carry over from step to
// step. Admob shows every interstitial it is asked for, which makes "a call was logged" the same
// as "the request passed"; the list is emptied before each step to keep that true.
void runPacing(const std::string& head, const std::vector<PacingStep>& steps) {
    Configured w(threeNetworkConfig(head));
    w.net("Admob").inter.otherwise = true;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const PacingStep& step = steps[s];
        SCOPED_TRACE("step " + std::to_string(s + 1));
        w.clock.advance(step.advance);
        w.takeCalls();
        if (step.moreApps) {
            w.publi->ClickMoreApps(step.placement);
        } else {
            PubliController::cargarInter(step.placement);
        }
        EXPECT_EQ(!w.calls->empty(), step.passes);
    }
}

}  // namespace

// The list [0] reads as empty, leaving the one gap of 60. Times are compared in whole seconds: the
// exempt request at 61.5 counts as 61 and the last one at 122.5 as 122, which is 61 apart and so
// passes.
TEST(PubliControllerPacing, OneGapBetweenPassingRequests) {
    runPacing("\"tiempo_entre_inter\":60,\"tiempo_entre_inters\":[0],\"categories\":[]",
              {{0, 0, false, true},    // the first request of a run always passes
               {60, 0, false, false},  // 60 seconds after: refused
               {1, 0, false, true},    // 61 seconds after
               {0.5, 1, false, true},  // an exempt placement always passes...
               {59, 0, false, false},  // ...and restarts the clock
               {2, 0, false, true}});
}

// The first request takes the list's first entry, and each later pass moves on by one; a refused
// request does not use up an entry. Added up, the requests pass at 0, 31, 122, 183 and 244
// seconds: more than 30, then more than 90, then twice more than 60 after the one before.
TEST(PubliControllerPacing, PerShowingGapsComeFirstThenTheOneGap) {
    runPacing("\"tiempo_entre_inter\":60,\"tiempo_entre_inters\":[0,30,90],\"categories\":[]",
              {{0, 0, false, true},
               {30, 0, false, false},
               {1, 0, false, true},  // more than 30 since the first
               {90, 0, false, false},
               {1, 0, false, true},  // more than 90 since the second
               {60, 0, false, false},
               {1, 0, false, true},  // from now on, more than 60
               {61, 0, false, true}});
}

TEST(PubliControllerPacing, MoreAppsIsPacedButLeavesTheClock) {
    // In seconds from the start the steps fall at 0, 1, 61, 61 and 61. The more-apps request at 61
    // leaves the last showing at 0, so the paced request in the same second is still 61 away and
    // passes; it sets the clock, and the final one is refused at a distance of 0.
    runPacing("\"tiempo_entre_inter\":60,\"tiempo_entre_inters\":[],\"categories\":[]",
              {{0, 0, false, true},
               {1, 0, true, false},  // right after an interstitial: refused
               {60, 0, true, true},  // 61 since: passes, shows...
               {0, 0, false, true},  // ...and a paced request right after still passes
               {0, 0, false, false}});
    // A step of the per-showing list made by a more-apps request stays.
    runPacing("\"tiempo_entre_inter\":60,\"tiempo_entre_inters\":[0,30],\"categories\":[]",
              {{0, 0, false, true},
               {31, 0, true, true},   // takes the 30-second gap
               {0, 0, false, false},  // now under the 60-second gap: 31 since the first
               {30, 0, false, true}});
}

TEST(PubliControllerPacing, ExemptionsOfEitherFormInTheReplyPass) {
    for (const char* flag : {"0", "\"0\"", "true"}) {
        SCOPED_TRACE(flag);
        Configured w(configJson({placement("I-1", "interstitial", {"Admob"}),
                                 placement("I-2", "interstitial", {"Admob"},
                                           std::string(",\"ignorarTiempos\":") + flag)}));
        w.net("Admob").inter.otherwise = true;
        // The clock does not move between the two requests, so the second is 0 seconds after the
        // first and has to rely on its exemption.
        PubliController::cargarInter(0);
        PubliController::cargarInter(1);
        EXPECT_THAT(*w.calls, ElementsAre("Admob shows inter 0", "Admob shows inter 1"));
    }
}

// ---- scene loads -----------------------------------------------------------------------------

TEST(PubliControllerSceneLoads, HideBannersThenServeTheScenesBannerAndInterstitial) {
    // Banners are hidden on every load. The scene's name then decides on the banner and the
    // interstitial separately, which is why Otra gets an interstitial but no banner and Splash
    // gets neither.
    struct Row {
        std::string scene;
        bool banner, inter;
    } rows[] = {
        {"Scene", true, true},  // a substring of "Main,Scene2"
        {"Scene2", true, true}, {"Splash", false, false}, {"Juego", false, false},
        {"Otra", false, true},  {"Main", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        Configured w;
        EXPECT_FALSE(w.logged("ocultarBanner"));  // the start scene got no call for itself
        if (row.scene != "Main") w.engine.registerScene(row.scene, [](Engine&) {});
        w.net("Admob").banner.otherwise = true;
        w.net("Admob").inter.otherwise = true;
        w.engine.loadScene(row.scene);
        w.frames(1);
        // The order is part of the check: all hides come first, since hiding after the request
        // would take away the banner just shown. For Main the load also brings in a second
        // controller, and the exact match shows that it adds no calls.
        std::vector<std::string> expected{"Admob ocultarBanner", "Facebook ocultarBanner",
                                          "Nuestra ocultarBanner"};
        if (row.banner) expected.push_back("Admob shows banner 0");
        if (row.inter) expected.push_back("Admob shows inter 0");
        EXPECT_THAT(*w.calls, ElementsAreArray(expected));
    }
}

// Admob's throw ends the hiding, so the other two networks get no hide call, but the handler goes
// on to serve the scene's interstitial. Otra is used because it has no banner to blur the list.
TEST(PubliControllerSceneLoads, AFailingHideDoesNotStopTheRest) {
    Configured w;
    w.engine.registerScene("Otra", [](Engine&) {});
    w.net("Admob").throwsInOcultarBanner = true;
    w.net("Nuestra").inter.otherwise = true;
    w.engine.loadScene("Otra");
    w.frames(1);
    EXPECT_THAT(*w.calls, ElementsAre("Admob ocultarBanner", "Admob passes inter 0",
                                      "Facebook passes inter 0", "Nuestra shows inter 0"));
}

// ---- start-up
// -------------------------------------------------------------------------------------

TEST(PubliControllerStartUp, TheFirstControllerServesAndASecondCopyStaysInert) {
    Configured w;
    PubliController* first = w.publi;
    EXPECT_EQ(PubliController::publiController, first);
    EXPECT_TRUE(PubliController::inicializado);

    w.engine.loadScene("Main");
    w.frames(3);
    auto copies = w.engine.findObjectsOfType<PubliController>();
    ASSERT_EQ(copies.size(), 2u);  // the copy is not destroyed
    EXPECT_EQ(PubliController::publiController, first);
    EXPECT_EQ(w.http.requestedUrls().size(), 1u);
    // Both controllers log their start, so two lines are expected; the copy steps back only after
    // that line, before it would ask for the configuration.
    std::size_t starts = 0;
    for (const auto& line : w.engine.log().lines())
        starts += line.text == "aaa PubliController-40: Start";
    EXPECT_EQ(starts, 2u);
}

TEST(PubliControllerStartUp, ClassWideStateEndsWithTheController) {
    {
        Configured w;
        ASSERT_TRUE(w.configured());
        // Moves the pacing clock off 0, so that finding 0 after the block proves a reset and not
        // just an untouched value.
        PubliController::cargarInter(0);
    }
    // The block has destroyed the world and its controller. The pointer must be cleared then, or a
    // class-wide call would reach a dead object, and leftover tables or clock values would leak
    // into the next test in the same process.
    EXPECT_EQ(PubliController::publiController, nullptr);
    EXPECT_FALSE(PubliController::inicializado);
    EXPECT_FALSE(PubliController::manejadoresRedes.has_value());
    EXPECT_EQ(PubliController::tiempo_ultimo_inter, 0);
    EXPECT_TRUE(PubliController::ubicacionesInters.empty());
    EXPECT_EQ(PubliController::pais, "00");
    // With no controller, the class-wide requests only log.
    PubliController::cargarInter(0);
    PubliController::cargarSiguienteIncentivado(0);
}

// ---- events
// -----------------------------------------------------------------------------------------

namespace {

// An event's name together with the call by which a network reports it. The name must be spelt as
// listenAll() passes it and as the log prints it, because tests compare it with both.
struct Raise {
    const char* name;
    std::function<void(PubliController&)> raise;
};

// Every report names a different network, so an event raised in place of another, or with the
// wrong network, shows up in the text the listeners record.
const Raise kRaises[] = {
    {"OnInterstitialOpened", [](PubliController& p) { p.InterstitialOpened("Admob"); }},
    {"OnInterstitialClosed", [](PubliController& p) { p.InterstitialCerrado("Facebook"); }},
    {"OnIncentivadoCargado", [](PubliController& p) { p.IncentivadoCargado("Nuestra"); }},
    {"DarRecompensaIncentivado", [](PubliController& p) { p.RecompensaIncentivado("Ludora"); }},
};

// Subscribes `fn(event name, listener tag, Red, sender)` as a listener of every event.
void listenAll(PubliController& p, const std::string& tag,
               std::function<void(const std::string&, const std::string&, const std::string&,
                                  PubliController&)>
                   fn) {
    // Captures by value because the listeners live on in the controller after this function has
    // returned and its parameters are gone.
    p.OnInterstitialOpened.add([=](PubliController& s, const InterstitialEventArgs& a) {
        fn("OnInterstitialOpened", tag, a.Red, s);
    });
    p.OnInterstitialClosed.add([=](PubliController& s, const InterstitialEventArgs& a) {
        fn("OnInterstitialClosed", tag, a.Red, s);
    });
    p.OnIncentivadoCargado.add([=](PubliController& s, const IncentivadoEventArgs& a) {
        fn("OnIncentivadoCargado", tag, a.Red, s);
    });
    p.DarRecompensaIncentivado.add([=](PubliController& s, const IncentivadoEventArgs& a) {
        fn("DarRecompensaIncentivado", tag, a.Red, s);
    });
}

}  // namespace

// Listeners are called in the order they subscribed, and all of an event's listeners have been
// called by the time the report returns. That is why the recorded lines come in pairs.
TEST(PubliControllerEvents, ListenersHearEachEventInOrderWithItsNetwork) {
    Configured w;
    std::vector<std::string> heard;
    auto record = [&](const std::string& event, const std::string& tag, const std::string& red,
                      PubliController& sender) {
        EXPECT_EQ(&sender, w.publi);
        heard.push_back(event + " " + tag + " " + red);
    };
    listenAll(*w.publi, "first", record);
    listenAll(*w.publi, "second", record);
    for (const Raise& r : kRaises) r.raise(*w.publi);
    EXPECT_THAT(
        heard,
        ElementsAre("OnInterstitialOpened first Admob", "OnInterstitialOpened second Admob",
                    "OnInterstitialClosed first Facebook", "OnInterstitialClosed second Facebook",
                    "OnIncentivadoCargado first Nuestra", "OnIncentivadoCargado second Nuestra",
                    "DarRecompensaIncentivado first Ludora",
                    "DarRecompensaIncentivado second Ludora"));
}

TEST(PubliControllerEvents, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    for (const Raise& r : kRaises) {
        SCOPED_TRACE(r.name);
        Configured w;
        int heard = 0;
        listenAll(*w.publi, "thrower",
                  [&](const std::string& event, const std::string&, const std::string&,
                      PubliController&) {
                      // Throws for the event under test alone, although it listens to all four.
                      if (event == r.name) throw std::runtime_error("listener broke");
                  });
        listenAll(*w.publi, "counter",
                  [&](const std::string& event, const std::string&, const std::string&,
                      PubliController&) { heard += event == r.name; });
        EXPECT_NO_THROW(r.raise(*w.publi));  // the reporting controller never sees it
        // The counter subscribed after the thrower, so a count of one means that delivery went on
        // past the exception.
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(
            w.logged(std::string("Exception in listener of ") + r.name + ": listener broke"));
    }
}

TEST(PubliControllerEvents, WithNoListenerAnEventDoesNothing) {
    Configured w;
    const std::size_t errors = w.errorCount();
    for (const Raise& r : kRaises) r.raise(*w.publi);
    EXPECT_EQ(w.errorCount(), errors);
}

// add() returns the id that remove() needs. The first report is heard and the second is not, which
// leaves the count at one.
TEST(PubliControllerEvents, AnUnsubscribedListenerHearsNothing) {
    Configured w;
    int heard = 0;
    auto id = w.publi->DarRecompensaIncentivado.add(
        [&](PubliController&, const IncentivadoEventArgs&) { ++heard; });
    w.publi->RecompensaIncentivado("Admob");
    w.publi->DarRecompensaIncentivado.remove(id);
    w.publi->RecompensaIncentivado("Admob");
    EXPECT_EQ(heard, 1);
}

TEST(PubliControllerEvents, AShownInterstitialReportsThroughTheController) {
    Configured w;
    std::vector<std::string> heard;
    w.publi->OnInterstitialOpened.add([&](PubliController&, const InterstitialEventArgs& a) {
        heard.push_back("open " + a.Red);
    });
    w.publi->OnInterstitialClosed.add([&](PubliController&, const InterstitialEventArgs& a) {
        heard.push_back("close " + a.Red);
    });
    // Admob passes first and must raise nothing; the opened event comes when Facebook shows, and
    // the closed event when its interstitial is closed.
    w.net("Facebook").inter.otherwise = true;
    PubliController::cargarInter(0);
    w.net("Facebook").closeInter();
    EXPECT_THAT(heard, ElementsAre("open Facebook", "close Facebook"));
}

// ---- the mediation clock
// ----------------------------------------------------------------------------

TEST(PubliControllerClock, WholeUtcSecondsOnTheInjectedClockIn32Bits) {
    // Fractions are dropped toward zero, so -1.5 gives -1. Values outside an int are held at its
    // limits: 2147483653 gives 2147483647. The clamp has to come before the conversion, since
    // converting an out-of-range double to int is undefined behaviour in C++.
    struct Row {
        double seconds;
        int now;
    } rows[] = {
        {1794650400.0, 1794650400},                  // 2026-11-14 10:00 UTC
        {1794650400.99, 1794650400},    {-1.5, -1},  // toward zero
        {2147483648.0 + 5, 2147483647},              // past 2038: saturated, never wrapped
        {-1e300, -2147483647 - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        AdsWorld w;
        w.clock.set(row.seconds);
        EXPECT_EQ(PubliController::Time_now(), row.now);
    }
    AdsWorld w;
    ASSERT_TRUE(w.clock.setUtc("2026-11-14 10:00"));
    // Placed 75 seconds before the clock's time so that the log line has a known difference to
    // print; reading the time also logs how long ago the last interstitial was.
    PubliController::tiempo_ultimo_inter = 1794650400 - 75;
    EXPECT_EQ(PubliController::Time_now(), 1794650400);
    EXPECT_TRUE(w.logged("aaa PubliController-370: Segundos desde el último inter: 75"));
    // No controller was built in this world, so none will reset the class-wide clock when the
    // world ends. Without this line the value would carry over into later tests.
    PubliController::tiempo_ultimo_inter = 0;
}

// ---- end to end: the real HTTP client against the sandbox ad server on loopback ---------------

namespace {

// An AdsWorld whose requests leave through the real client and reach a server in the same process.
struct Sandbox : AdsWorld {
    AdServer server;
    CurlHttpClient curl;

    Sandbox() {
        // EXPECT and not ASSERT, since a fatal assertion returns from its function with a value
        // and cannot be used in a constructor. The address is read after the start, when the
        // server is up.
        EXPECT_TRUE(server.start()) << server.error();
        settings.adServerBaseUrl = server.baseUrl();
        engine.services().set<HttpClient>(&curl);
        // The client makes progress when it is polled, so it is polled in every frame; without
        // this hook a request would stay open until runUntil() gives up.
        engine.addHook(FramePhase::Input, [this] { curl.poll(); });
    }
    // Frames (with a little real time each) until `done` or ten seconds have passed.
    bool runUntil(const std::function<bool()>& done) {
        // Uses the steady clock, as the world's own clock is moved by hand and the system's may
        // jump. The condition is tested before the deadline, so a result that is already there
        // always counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.runFrame();
            // Gives the network some real time between frames and keeps the loop from spinning at
            // full speed while it waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // True once the configuration was either applied or refused, false if ten seconds pass with
    // neither. Callers must still check configured() to learn which of the two it was.
    bool requestEnded() {
        return runUntil([this] {
            return configured() ||
                   logged("aaa PubliController-228: Error leyendo la configuración");
        });
    }
};

}  // namespace

TEST(PubliControllerEndToEnd, TheSandboxConfigurationStartsTheControllersAndServes) {
    Sandbox w;
    w.build({"Admob", "Ludora", "Facebook", "Nuestra"}, [](PubliController& p) {
        p.idApp = 7;
        p.versionApp = "1.4";
    });
    ASSERT_TRUE(w.requestEnded());
    ASSERT_TRUE(w.configured());
    EXPECT_EQ(w.publi->tiempoEntreInterstitials, 60);
    EXPECT_THAT(w.publi->tiempos_entre_inters, ElementsAre(30, 45, 60));
    EXPECT_THAT(w.publi->categories, ElementsAre("musica", "entretenimiento"));
    EXPECT_THAT(w.publi->ordenInters[0], ElementsAre("Admob", "Ludora", "Facebook", "Nuestra"));
    EXPECT_TRUE(PubliController::ubicacionesInters[1].ignorarTiempos);
    EXPECT_EQ(PubliController::ubicacionesInters[1].width, 720);
    EXPECT_EQ(w.takeCalls(),
              (std::vector<std::string>{"Admob inicializar", "Ludora inicializar",
                                        "Facebook inicializar", "Nuestra inicializar", "popup"}));

    w.redes["Ludora"]->inter.otherwise = true;
    // The sandbox's gap list begins with 30, but the first request of a run passes whatever the
    // gap, so the clock need not be moved.
    PubliController::cargarInter(0);
    EXPECT_THAT(*w.calls, ElementsAre("Admob passes inter 0", "Ludora shows inter 0"));

    const auto requests = w.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/get_app_cliente");
    EXPECT_EQ(requests[0].query, "id=7&version=1.4&user=admin");
}

TEST(PubliControllerEndToEnd, AVersionWithQueryCharactersReachesTheServerAsOneValue) {
    Sandbox w;
    w.build({"Admob"}, [](PubliController& p) { p.versionApp = "1&user=root#frag"; });
    ASSERT_TRUE(w.requestEnded());
    EXPECT_TRUE(w.configured());
    const auto requests = w.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Three parameters after the server has decoded the query: id, version and user. A fourth, or
    // another value for user, would mean that the version had spilled out of its own parameter.
    ASSERT_EQ(requests[0].params.size(), 3u);
    EXPECT_EQ(requests[0].param("version"), "1&user=root#frag");
    EXPECT_EQ(requests[0].param("user"), "admin");
}

TEST(PubliControllerEndToEnd, AMisbehavingServerLeavesTheControllersUnstarted) {
    struct Row {
        const char* name;
        AdServerMisbehaviour how;
    } rows[] = {
        {"HTTP 500", {.fault = AdServerFault::ServerError}},
        {"garbage", {.fault = AdServerFault::Garbage}},
        {"dropped connection", {.fault = AdServerFault::Drop}},
        {"empty body", {.fault = AdServerFault::Empty}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox w;
        // Set before the world is built, because the request goes out as soon as the frames begin.
        w.server.misbehave("get_app_cliente", row.how);
        w.build({"Admob", "Nuestra"});
        // Each fault has to end in the error line within the time limit; a request left hanging
        // fails here.
        ASSERT_TRUE(w.requestEnded());
        EXPECT_FALSE(w.configured());
        EXPECT_THAT(*w.calls, IsEmpty());
        PubliController::cargarInter(0);
        EXPECT_THAT(*w.calls, IsEmpty());
    }
}

TEST(PubliControllerEndToEnd, AnUnreachableServerLeavesTheControllersUnstarted) {
    Sandbox w;
    // The constructor has already stored the server's address, so the controller still asks that
    // port and finds it closed.
    w.server.stop();  // nothing listens on its port any more
    w.build({"Admob"});
    ASSERT_TRUE(w.requestEnded());
    EXPECT_FALSE(w.configured());
    EXPECT_TRUE(w.logged("la petición falló"));
}

TEST(PubliControllerEndToEnd, ASlowReplyIsAppliedWhenItArrives) {
    Sandbox w;
    w.server.misbehave("get_app_cliente", {.delay = std::chrono::milliseconds(300)});
    w.build({"Admob"});
    // Three frames without any pause take far less than the 300 milliseconds of delay, so the
    // reply cannot have been applied yet. The frames must keep running meanwhile and not wait for
    // it.
    w.frames(3);
    EXPECT_FALSE(w.configured());
    ASSERT_TRUE(w.requestEnded());
    EXPECT_TRUE(w.configured());
}

// ---- the configuration reply's size ------------------------------------------------

TEST(PubliControllerConfigSize, AReplyOverAMegabyteIsRefusedBeforeItIsRead) {
    // The padding alone is 1,048,576 bytes, exactly the limit, so the configuration around it
    // pushes the body over. Being blanks, it leaves the JSON valid, and the refusal can come from
    // nothing but the size.
    const std::string padding(std::size_t{1} << 20, ' ');  // valid JSON, only too long
    struct Row {
        const char* name;
        std::string body;
        bool configured;
    } rows[] = {
        {"the real size", wrapped(threeNetworkConfig()), true},
        {"over a megabyte", wrapped(threeNetworkConfig() + padding), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AdsWorld w;
        w.reply({.body = row.body});
        w.build({"Admob"});
        w.startUp();
        EXPECT_EQ(w.configured(), row.configured);
        ASSERT_EQ(w.http.requestedOptions().size(), 1u);
        // The limit travels with the request as an option, so it is the HTTP client that applies
        // it and an oversized body does not get as far as the JSON parser.
        EXPECT_EQ(w.http.requestedOptions()[0].maxBodyBytes, std::size_t{1} << 20);
    }
}
