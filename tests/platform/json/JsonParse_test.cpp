/*
 * Pins down what parseJson() accepts, refuses and repairs. Structure is held to strict JSON apart
 * from one leading byte-order mark, while odd bytes inside strings are replaced or kept, so that
 * the rest of the document stays readable. A result is tested for success before it is
 * dereferenced, and a failed one must carry a message. Numbers too large for a double parse, keep
 * their text and read as zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/JsonNode.h"

namespace bc {
namespace {

using namespace std::string_literals;

struct Doc {
    const char* name;
    // A std::string rather than a C string, because some documents contain NUL bytes.
    std::string text;
};

// For example, nested(3, "1") gives [[[1]]].
std::string nested(std::size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Reads every node with every reader, the way careless app code might.
void readEverything(const JsonNode& n, int depth = 0) {
    (void)n.asString();
    (void)n.asInt();
    (void)n.asDouble();
    (void)n.asFloat();
    (void)n.asBool();
    (void)n.keys();
    (void)n["key"];
    (void)n[n.size()];
    // Accepted documents nest no deeper than kMaxJsonDepth, so this only stops a walk that would
    // otherwise run away.
    if (depth > 600) return;
    for (JsonNode child : n) readEverything(child, depth + 1);
}

TEST(JsonParse, AcceptsValidDocuments) {
    // Among the less obvious ones: a scalar may be the root, a key may be repeated or empty, and
    // the depth limit is inclusive.
    const Doc valid[] = {
        {"empty object", "{}"},
        {"empty array", "[]"},
        {"scalar number root", "0"},
        {"scalar string root", "\"x\""},
        {"null root", "null"},
        {"blanks everywhere", " \n\t {\"a\" : [ 1 , 2 ] , \"b\":{ } }  \r\n"},
        {"leading byte-order mark", "\xef\xbb\xbf{\"a\":1}"},
        {"repeated keys", R"({"a":1,"a":2})"},
        {"empty key", R"({"":1})"},
        {"all escapes", R"(["\" \\ \/ \b \f \n \r \t \u0000 \u00e9 \ud83d\ude00"])"},
        {"raw multi-byte text", "[\"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80\"]"},
        {"large numbers",
         "[1e308, -1.7976931348623157e308, 123456789012345678901234567890, 5e-324]"},
        {"nesting at the limit", nested(kMaxJsonDepth, "1")},
        {"a megabyte string", "[\"" + std::string(1 << 20, 'a') + "\"]"},
        {"configuration reply",
         R"({"id": 7, "nombre": "Bailacaras", "tiempo_entre_inter": 45.9,
             "tiempo_entre_inters": [30, 60], "categories": ["musica"],
             "ubicaciones": [{"id_ubicacion": "B-1", "nombre_ubicacion": "banner",
                              "resolucion_ubicacion": "728 x 90 px", "orden_redes": ["Admob"],
                              "ignorarTiempos": 0}]})"},
    };
    for (const auto& d : valid) {
        SCOPED_TRACE(d.name);
        const JsonParseResult r = parseJson(d.text);
        ASSERT_TRUE(r) << r.error;
        EXPECT_TRUE(r.error.empty());
        // Most of these reads ask a node for the wrong type, a missing key or an index past the
        // end; none of them may crash or throw.
        readEverything(*r);
    }
}

TEST(JsonParse, RejectsInvalidDocumentsWithAMessage) {
    // The texts ending in the s suffix keep their embedded NULs. As plain literals they would be
    // cut at the first one, and the document with a NUL after it would become a valid one.
    const Doc invalid[] = {
        {"empty text", ""},
        {"only blanks", "  \n "},
        {"truncated object", R"({"a":1)"},
        {"truncated array", "[1,2"},
        {"truncated after colon", R"({"a":)"},
        {"truncated string", R"(["abc)"},
        {"truncated literal", "tru"},
        {"trailing comma in array", "[1,2,]"},
        {"trailing comma in object", R"({"a":1,})"},
        {"leading comma", "[,1]"},
        {"missing colon", R"({"a" 1})"},
        {"unknown escape", R"(["\x41"])"},
        {"single-quote escape", R"(["\'"])"},
        {"short unicode escape", R"(["\u12"])"},
        {"bad hex in escape", R"(["\u12G4"])"},
        {"invalid byte outside strings", "[1,\xff]"},
        {"leading zero", "[01]"},
        {"plus sign", "[+1]"},
        {"bare fraction", "[.5]"},
        {"dangling point", "[1.]"},
        {"lone minus", "[-]"},
        {"NaN", "[NaN]"},
        {"Infinity", "[Infinity]"},
        {"hexadecimal", "[0x10]"},
        {"single quotes", "{'a':1}"},
        {"unquoted key", "{a:1}"},
        {"block comment", R"({"a":1 /* note */})"},
        {"line comment", "// note\n{}"},
        {"trailing text", "{} x"},
        {"two documents", "{}{}"},
        {"extra closing bracket", "[1]]"},
        {"byte-order mark inside",
         "{\"a\":\xef\xbb\xbf"
         "1}"},
        {"two byte-order marks", "\xef\xbb\xbf\xef\xbb\xbf{}"},
        {"only a byte-order mark", "\xef\xbb\xbf"},
        {"UTF-16 byte-order mark", "\xff\xfe{\0}\0"s},
        {"NUL after the document", "{\"a\":1}\0"s},
        {"NUL inside an object", "{\0}"s},
        {"NUL then more text", "[1]\0[2]"s},
        {"nesting past the limit", nested(kMaxJsonDepth + 1)},
        {"unbalanced deep nesting", std::string(100000, '[')},
        {"deep objects",
         [] {
             // Closed correctly and 2000 levels deep, so depth is its only fault, reached through
             // objects instead of arrays.
             std::string s;
             for (int i = 0; i < 2000; ++i) s += "{\"a\":";
             return s + "1" + std::string(2000, '}');
         }()},
    };
    for (const auto& d : invalid) {
        SCOPED_TRACE(d.name);
        const JsonParseResult r = parseJson(d.text);
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error.empty());
    }
}

struct LenientCase {
    const char* name;
    std::string text;      // one string element
    std::string expected;  // what that string reads
};

// A server's odd bytes spoil only the text that holds them, never the document.
TEST(JsonParse, ReadsIllFormedTextLeniently) {
    // U+FFFD, the replacement character, in UTF-8.
    const std::string fffd = "\xef\xbf\xbd";
    // A sequence cut short after a valid start becomes one replacement: E6 97 gives one. Bytes
    // that can never form a character are replaced one by one: A0 may not follow ED, so ED A0 80
    // gives three.
    const LenientCase cases[] = {
        {"Latin-1 letter", "Configuraci\xf3n", "Configuraci" + fffd + "n"},
        {"invalid byte", "\xff", fffd},
        {"bad continuation", "\xc3\x28", fffd + "("},
        {"overlong encoding", "\xc0\xaf", fffd + fffd},
        {"encoded surrogate", "\xed\xa0\x80", fffd + fffd + fffd},
        {"above U+10FFFF", "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut multi-byte character", "\xe6\x97", fffd},
        {"cut four-byte character then text", "\xf0\x9f\x98" "a", fffd + "a"},
        {"valid accents stay", "Configuraci\xc3\xb3n", "Configuraci\xc3\xb3n"},
        {"raw line break", "a\nb", "a\nb"},
        {"raw control characters", "a\x01\x1b[2Kb\tc", "a\x01\x1b[2Kb\tc"},
        {"raw NUL", "a\0b"s, "a\0b"s},
        {"lone high surrogate", R"(\ud800)", fffd},
        {"lone low surrogate", R"(\udc00)", fffd},
        {"high surrogate then letter", R"(\ud800\u0041)", fffd + "A"},
        {"surrogate pair", R"(\ud83d\ude00)", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key has a bad byte as well, so it has to be looked up in its repaired form. The
        // second member shows that parsing goes on correctly after the odd text.
        const JsonParseResult r = parseJson("{\"k\xff\": \"" + c.text + "\", \"n\": 3}");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ((*r)["k" + fffd].asString(), c.expected);
        EXPECT_EQ((*r)["n"].asInt(), 3);  // the rest of the document reads as sent
    }
}

TEST(JsonParse, NumbersBeyondADoubleAreNumbersThatReadZero) {
    const JsonParseResult r = parseJson(R"({"a": 1e400, "b": -1e400, "c": 1e-400, "d": 7})");
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE((*r)["a"].isNumber());
    // The original text survives, although the value does not fit a double.
    EXPECT_EQ((*r)["a"].asString(), "1e400");
    EXPECT_EQ((*r)["a"].asInt(), 0);
    EXPECT_EQ((*r)["a"].asDouble(), 0.0);
    EXPECT_EQ((*r)["b"].asInt(), 0);
    EXPECT_EQ((*r)["c"].asDouble(), 0.0);
    EXPECT_EQ((*r)["d"].asInt(), 7);
}

TEST(JsonParse, AConfigurationReplyWithOddBytesReadsWhole) {
    // Combines a number beyond a double, two Latin-1 bytes and a raw line break. The literal is
    // split after \xf1 because the hex escape would otherwise take in the letter a that follows.
    const JsonParseResult r = parseJson(
        "{\"id\": 1e400, \"nombre\": \"Bailacaras Espa\xf1" "a\", \"tiempo_entre_inter\": 45,"
        " \"ubicaciones\": [{\"id_ubicacion\": \"B-1\", \"descripcion\": \"dos\nl\xedneas\","
        " \"orden_redes\": [\"Admob\"]}]}");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ((*r)["tiempo_entre_inter"].asInt(), 45);
    EXPECT_EQ((*r)["ubicaciones"][0]["orden_redes"][0].asString(), "Admob");
    EXPECT_EQ((*r)["ubicaciones"][0]["descripcion"].asString(), "dos\nl\xef\xbf\xbdneas");
}

TEST(JsonParse, ErrorsSayWhereAndWhy) {
    // Columns count from 1, so column 6 is the closing bracket, where a value was expected after
    // the comma.
    EXPECT_NE(parseJson("[1,2,]").error.find("line 1, column 6"), std::string::npos)
        << parseJson("[1,2,]").error;
    // The JSON library's own exception prefix must not show in the message.
    EXPECT_EQ(parseJson("[1,2,]").error.find("[json.exception"), std::string::npos);
    EXPECT_NE(parseJson(nested(kMaxJsonDepth + 1)).error.find("nesting deeper than 512"),
              std::string::npos);
}

TEST(JsonParse, HundredMegabytesOfBlanksAreRejectedNotHung) {
    // 100 * 2^20 bytes. Besides being refused, the text must be reported as blank rather than with
    // a general syntax error.
    const std::string blanks(100u << 20, ' ');
    const JsonParseResult r = parseJson(blanks);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("only blanks"), std::string::npos) << r.error;
    // Blanks around a value are fine.
    const std::string some(1u << 20, ' ');
    // A mebibyte of blanks on either side of the value.
    EXPECT_TRUE(parseJson(some + "[1]" + some));
}

}  // namespace
}  // namespace bc
