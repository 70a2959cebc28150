#pragma once
// Inner layout of a parsed document (private to bc_json). All nodes live in one
// vector and all texts in one string, so a document of many small values costs
// a few allocations, not one per value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonNode.h"

namespace bc::json_detail {

struct Node {
    std::uint32_t keyOffset = 0;  // this node's key in its parent object
    std::uint32_t keyLength = 0;
    std::uint32_t textOffset = 0;  // string value, number as written, "true"/"false"
    std::uint32_t textLength = 0;
    std::uint32_t first = 0;  // children are nodes[first, first + count)
    std::uint32_t count = 0;
    JsonNode::Kind kind = JsonNode::Kind::Null;
};

inline constexpr std::string_view kUtf8Bom = "\xef\xbb\xbf";

// The pool starts with the two boolean texts so that booleans add nothing.
inline constexpr std::string_view kBoolTexts = "truefalse";
inline constexpr std::uint32_t kTrueOffset = 0;
inline constexpr std::uint32_t kFalseOffset = 4;

struct Document {
    std::vector<Node> nodes;
    std::string pool{kBoolTexts};
    std::uint32_t root = 0;

    std::string_view text(const Node& n) const {
        return std::string_view(pool).substr(n.textOffset, n.textLength);
    }
    std::string_view key(const Node& n) const {
        return std::string_view(pool).substr(n.keyOffset, n.keyLength);
    }
};

}  // namespace bc::json_detail
