// The catalogue's records and parsing: kinds filed exactly, the lenient
// reading of campaigns and resources, the stop at a campaign without resources.

#include "houseads/QorCampanya.h"

#include <gtest/gtest.h>

#include <set>

#include "houseads/QorNuestraController.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonNode.h"
#include "platform/system/SeededRandomSource.h"

namespace bc {
namespace {

using Catalogo = std::optional<std::vector<std::optional<QorCampanya>>>;

// Parses the text, then hands it to the controller's reader. A text that does not parse fails the
// test but still returns an empty optional, which looks just like "no catalogue", so look at the
// parse failure first.
Catalogo leer(const std::string& json) {
    const JsonParseResult r = parseJson(json);
    EXPECT_TRUE(r) << json;
    return r ? QorNuestraController::GetCampanyasFromJson(*r) : Catalogo{};
}

TEST(QorCampanya, RootsWithoutElementsGiveNoCatalogue) {
    // The last three are valid JSON without any elements, so the parse check in leer passes and
    // the empty result comes from the reader itself.
    for (const char* json : {"[]", "{}", "\"texto\"", "12", "null"}) {
        EXPECT_FALSE(leer(json).has_value()) << json;
    }
}

TEST(QorCampanya, MissingIdsTakeTheirDefaultsAndNumbersReadLeniently) {
    const Catalogo c = leer(R"([
        {"recursos":[{"id":"r"}]},
        {"_id":77,"id_app":"12","recursos":[{}]},
        {"_id":null,"id_app":null,"recursos":[{}]},
        {"_id":"x","id_app":"doce","recursos":[{}]}])");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 4u);
    // An absent key and a null differ: without keys the ids are "0" and -1, with nulls they are ""
    // and 0. The number 77 becomes the text "77", the text "12" the number 12, and "doce" reads as
    // 0.
    struct Caso {
        const char* id;
        int idApp;
    } casos[] = {{"0", -1}, {"77", 12}, {"", 0}, {"x", 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE((*c)[i]) << i;
        EXPECT_EQ((*c)[i]->id, casos[i].id) << i;
        EXPECT_EQ((*c)[i]->id_app, casos[i].idApp) << i;
    }
}

TEST(QorCampanya, KindTextsAreComparedExactly) {
    const Catalogo c = leer(R"([{"_id":"c","id_app":1,"recursos":[
        {"id":"1","url":"u1","tipo":"Banner","plataforma":"Android"},
        {"id":"2","url":"u2","tipo":"banner"},
        {"id":"3","url":"u3","tipo":"Video"}]}])");
    ASSERT_TRUE(c && (*c)[0]);
    const QorCampanya& campanya = *(*c)[0];
    EXPECT_EQ(campanya.getRecursos().size(), 3u);
    // All three resources are kept, but only "Banner" files one under a kind. With a single
    // candidate the random pick can give no other id than "1".
    ASSERT_TRUE(campanya.getBanner());
    EXPECT_EQ(campanya.getBanner()->id, "1");
    EXPECT_EQ(campanya.getBanner()->plataforma, "Android");
    EXPECT_FALSE(campanya.getInter());
    EXPECT_FALSE(campanya.getNativo());
    EXPECT_FALSE(campanya.getIncentivado());
}

TEST(QorCampanya, ObjectsStandForArraysInTheirValuesOrder) {
    const Catalogo c =
        leer(R"({"k1":{"_id":"a","id_app":1,"recursos":{"x":{"id":"r1","tipo":"Interstitial"},
                                                                       "y":{"id":"r2","tipo":"Nativo"}}},
                                "k2":{"_id":"b","id_app":2,"recursos":[5]}})");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 2u);
    ASSERT_TRUE((*c)[0] && (*c)[1]);
    // The keys "k1", "x" and "y" are dropped; only the order of their values counts, so r1 comes
    // before r2.
    EXPECT_EQ((*c)[0]->getRecursos()[0].id, "r1");
    EXPECT_EQ((*c)[0]->getRecursos()[1].id, "r2");
    EXPECT_EQ((*c)[0]->getInter()->id, "r1");
    // An element that is no object reads as if all its keys were missing.
    EXPECT_EQ((*c)[1]->getRecursos()[0].id, "");
}

TEST(QorCampanya, ACampaignWithoutResourcesEndsTheReading) {
    for (const char* sinRecursos :
         {R"({"_id":"b"})", R"({"_id":"b","recursos":[]})", R"({"_id":"b","recursos":"texto"})",
          R"({"_id":"b","recursos":{}})", "7"}) {
        const Catalogo c = leer(std::string(R"([{"_id":"a","recursos":[{}]},)") + sinRecursos +
                                R"(,{"_id":"c","recursos":[{}]}])");
        ASSERT_TRUE(c) << sinRecursos;
        // The list keeps a slot for each element of the text. The third campaign is well formed,
        // yet its slot stays empty because the reading ended at the second.
        ASSERT_EQ(c->size(), 3u);
        EXPECT_TRUE((*c)[0]);
        EXPECT_FALSE((*c)[1]) << sinRecursos;
        EXPECT_FALSE((*c)[2]) << sinRecursos;
    }
}

TEST(QorCampanya, PicksEveryResourceOfAKindOverManyPicks) {
    Engine engine;
    SeededRandomSource random(7);
    // The campaign is handed no random source, so the seeded one has to be registered as a service
    // before the first pick.
    engine.services().set<RandomSource>(&random);
    const QorCampanya c(
        "c", 1,
        {QorRecurso("b1", "u1", "Banner", ""), QorRecurso("i", "u", "Interstitial", ""),
         QorRecurso("b2", "u2", "Banner", "")});
    std::set<std::string> vistos;
    // Two banners and 50 picks make missing one very unlikely, and the fixed seed repeats the same
    // picks on each run.
    for (int i = 0; i < 50; ++i) vistos.insert(c.getBanner()->id);
    EXPECT_EQ(vistos, (std::set<std::string>{"b1", "b2"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.getInter()->id, "i");
}

}  // namespace
}  // namespace bc
