/*
 * Checks reading a parsed JSON document through JsonNode, whose readers give a default instead of
 * failing. Documents are parsed from text, then walked by key, by index or by iteration. The tests
 * fix the conversions between kinds, the behaviour of missing nodes, the order of object members,
 * and the lifetime of a document that a node points into.
 */
#include "platform/json/JsonNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace bc {
namespace {

// A parse failure is recorded with its text and error, and the test goes on with a Missing node.
// The node is returned after the parse result is gone, so it must hold on to the document itself.
JsonNode parsed(std::string_view text) {
    JsonParseResult r = parseJson(text);
    EXPECT_TRUE(r) << text << ": " << r.error;
    return r ? *r : JsonNode{};
}

// One JSON value with what each reader must return for it.
struct ReadCase {
    const char* value;  // the JSON written for key "v"
    const char* text;
    int asInt;
    bool asBool;
};

// Readers work from the value's text. asInt() parses it, drops the fraction and clamps, so "45.9"
// gives 45 and 1e300 gives INT_MAX; text that is no number gives 0. asBool() is true for any text
// except the empty one and "false", so the number 0 is true. Arrays, objects and null have empty
// text.
TEST(JsonNode, ReadsEveryKindByTheLenientRules) {
    const ReadCase cases[] = {
        {"45.9", "45.9", 45, true},
        {"\"45.9\"", "45.9", 45, true},
        {"-3.7", "-3.7", -3, true},
        {"\"abc\"", "abc", 0, true},
        {"0", "0", 0, true},  // a number 0 is a non-empty text: true
        {"\"0\"", "0", 0, true},
        {"-0", "0", 0, true},
        {"1.0E+2", "1.0E+2", 100, true},  // numbers keep the text the document wrote
        {"\" 7 \"", " 7 ", 7, true},
        {"1e300", "1e300", INT_MAX, true},
        {"-1e300", "-1e300", INT_MIN, true},
        {"12345678901234567890123", "12345678901234567890123", INT_MAX, true},
        {"18446744073709551615", "18446744073709551615", INT_MAX, true},
        {"true", "true", 0, true},
        {"false", "false", 0, false},
        {"\"false\"", "false", 0, false},
        {"\"False\"", "False", 0, true},  // only the exact text "false" is false
        {"\"\"", "", 0, false},
        {"null", "", 0, false},
        {"[1]", "", 0, false},
        {"{\"a\":1}", "", 0, false},
        {"\"\\u00e9\\ud83d\\ude00\"", "\xc3\xa9\xf0\x9f\x98\x80", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("value ") + c.value);
        const JsonNode v = parsed(std::string("{\"v\":") + c.value + "}")["v"];
        // Holds for null as well: a key whose value is null exists, though its readers return the
        // same defaults as a missing one.
        EXPECT_TRUE(v.exists());
        EXPECT_EQ(v.asString(), c.text);
        EXPECT_EQ(v.asInt(), c.asInt);
        EXPECT_EQ(v.asBool(), c.asBool);
    }
}

// A failed lookup gives a Missing node that can be looked up again, so a long chain needs no check
// at each step. A key used on an array or a string, and an index past the end, end up the same
// way.
TEST(JsonNode, MissingKeysAndIndexesReadAsEmptyAtAnyDepth) {
    const JsonNode root = parsed(R"({"a": {"b": [1, 2]}, "s": "text", "n": 5})");
    const JsonNode nodes[] = {
        root["nope"],
        root["a"]["nope"],
        root["a"]["b"][2],
        root["a"]["b"]["x"],
        root["s"]["x"],
        root["n"][0],
        root["nope"]["deeper"][3]["still"],
        JsonNode{},
    };
    for (const JsonNode& n : nodes) {
        EXPECT_FALSE(n.exists());
        EXPECT_EQ(n.kind(), JsonNode::Kind::Missing);
        EXPECT_EQ(n.asString(), "");
        EXPECT_EQ(n.asInt(), 0);
        EXPECT_EQ(n.asDouble(), 0.0);
        EXPECT_FALSE(n.asBool());
        EXPECT_EQ(n.size(), 0u);
        // Equal iterators mean a range-for over a missing node runs zero times.
        EXPECT_EQ(n.begin(), n.end());
    }
}

// Objects can be walked and indexed by position like arrays. The keys z, a, m are deliberately
// unsorted, so a container that sorts its keys would fail here.
TEST(JsonNode, ObjectValuesWalkInDocumentOrderLikeArrayElements) {
    const JsonNode root =
        parsed(R"({"obj": {"z": "1", "a": "2", "m": "3"}, "arr": ["1", "2", "3"]})");
    for (const char* key : {"obj", "arr"}) {
        std::vector<std::string> seen;
        for (JsonNode child : root[key]) seen.push_back(child.asString());
        EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"})) << key;
        EXPECT_EQ(root[key].size(), 3u);
        EXPECT_EQ(root[key][1].asString(), "2");
    }
    EXPECT_EQ(root["obj"].keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(root["obj"].keyAt(2), "m");
    // Arrays have no keys, so keyAt() gives an empty string even for a valid index.
    EXPECT_EQ(root["arr"].keyAt(0), "");
    EXPECT_TRUE(root["arr"].keys().empty());
}

TEST(JsonNode, ScalarsHaveNoElements) {
    const JsonNode root = parsed(R"({"s": "abc", "n": 12, "b": true, "z": null})");
    for (const char* key : {"s", "n", "b", "z"}) {
        EXPECT_EQ(root[key].size(), 0u) << key;
        EXPECT_EQ(root[key].begin(), root[key].end()) << key;
    }
}

TEST(JsonNode, RepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    const JsonNode small = parsed(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(small.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(small["a"].asInt(), 3);
    // Position 0 still belongs to "a" and shows the later value 3; the repeat adds no third
    // member.
    EXPECT_EQ(small[0].asInt(), 3);

    // Past the size where an object starts indexing its keys.
    std::string big = "{";
    // Each pair ends with a comma, so the two repeated keys can follow directly. They replace
    // values among k0 to k39, and the size stays 40.
    for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    big += "\"k5\": {\"x\": 99}, \"k39\": \"last\"}";
    const JsonNode b = parsed(big);
    EXPECT_EQ(b.size(), 40u);
    EXPECT_EQ(b["k5"]["x"].asInt(), 99);
    // Lookup by key and by position must reach the same replaced value, here an object where a
    // number stood.
    EXPECT_EQ(b[5]["x"].asInt(), 99);
    EXPECT_EQ(b["k39"].asString(), "last");
    EXPECT_EQ(b.keyAt(39), "k39");
}

TEST(JsonNode, KindsAreReported) {
    const JsonNode root = parsed(R"([null, true, 1, "s", [], {}])");
    const JsonNode::Kind kinds[] = {JsonNode::Kind::Null,   JsonNode::Kind::Bool,
                                    JsonNode::Kind::Number, JsonNode::Kind::String,
                                    JsonNode::Kind::Array,  JsonNode::Kind::Object};
    ASSERT_EQ(root.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(root[i].kind(), kinds[i]) << i;
    EXPECT_TRUE(root.isArray());
    EXPECT_TRUE(root[0].isNull());
    EXPECT_TRUE(root[5].isObject());
}

// -1e300 fits a double but not a float, so asFloat() clamps it to -FLT_MAX instead of giving
// infinity.
TEST(JsonNode, FloatsReadTheSameTextSaturated) {
    const JsonNode root = parsed(R"({"a": "2.5", "b": -1e300, "c": "x"})");
    EXPECT_DOUBLE_EQ(root["a"].asDouble(), 2.5);
    EXPECT_FLOAT_EQ(root["a"].asFloat(), 2.5f);
    EXPECT_EQ(root["b"].asFloat(), -FLT_MAX);
    EXPECT_EQ(root["c"].asFloat(), 0.0f);
}

TEST(JsonNode, ANodeKeepsItsDocumentAlive) {
    JsonNode inner;
    {
        // The parse result dies at the end of this block, leaving inner as the only holder of the
        // document. The read after the block works only if a node shares ownership.
        JsonParseResult r = parseJson(R"({"list": [{"name": "kept"}]})");
        ASSERT_TRUE(r);
        inner = (*r)["list"][0];
    }
    EXPECT_EQ(inner["name"].asString(), "kept");
}

}  // namespace
}  // namespace bc
