/*
 * Answers reads on a handle made of a shared document and a node index. Lookups go from a
 * container to its children, which lie side by side in the node vector, and return a new handle
 * sharing the same document. The number and boolean readers all start from text(), so a quoted
 * "12" and a bare 12 read alike, and failures become defaults instead of errors.
 */
#include "platform/json/JsonNode.h"

#include <cfloat>

#include "platform/json/InvariantNumber.h"
#include "platform/json/JsonDocument.h"

namespace bc {

using json_detail::Node;

namespace {

bool isContainer(const Node& n) {
    return n.kind == JsonNode::Kind::Array || n.kind == JsonNode::Kind::Object;
}

}  // namespace

JsonNode::Kind JsonNode::kind() const {
    // A handle without a document is the missing node, so methods that test kind() first need no
    // null check of their own.
    return doc_ ? doc_->nodes[node_].kind : Kind::Missing;
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (kind() != Kind::Object) return {};
    const Node& n = doc_->nodes[node_];
    // Objects are small in practice; duplicates were merged while parsing, so
    // the first match is the only one.
    for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
        if (doc_->key(doc_->nodes[i]) == key) return JsonNode(doc_, i);
    }
    return {};
}

JsonNode JsonNode::operator[](std::size_t index) const {
    if (!doc_) return {};
    const Node& n = doc_->nodes[node_];
    // Checked before narrowing to 32 bits, so a huge index cannot wrap round to a valid child.
    if (!isContainer(n) || index >= n.count) return {};
    return JsonNode(doc_, n.first + static_cast<std::uint32_t>(index));
}

std::size_t JsonNode::size() const {
    if (!doc_) return 0;
    const Node& n = doc_->nodes[node_];
    return isContainer(n) ? n.count : 0;
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> out;
    if (kind() != Kind::Object) return out;
    const Node& n = doc_->nodes[node_];
    out.reserve(n.count);
    for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
        out.emplace_back(doc_->key(doc_->nodes[i]));
    }
    return out;
}

std::string JsonNode::keyAt(std::size_t index) const {
    if (kind() != Kind::Object || index >= size()) return {};
    const Node& n = doc_->nodes[node_];
    return std::string(doc_->key(doc_->nodes[n.first + index]));
}

std::string_view JsonNode::text() const {
    switch (kind()) {
        case Kind::Bool:
        case Kind::Number:
        case Kind::String:
            return doc_->text(doc_->nodes[node_]);
        default:
            return {};
    }
}

int JsonNode::asInt() const {
    // Goes through double, so "1e3" gives 1000 and "-3.9" gives -3.
    return truncateToInt(parseInvariantNumber(text()).value_or(0.0));
}

double JsonNode::asDouble() const {
    return parseInvariantNumber(text()).value_or(0.0);
}

float JsonNode::asFloat() const {
    const double d = asDouble();
    // Clamped first because converting a double outside float's range is undefined; 1e300 gives
    // FLT_MAX.
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

bool JsonNode::asBool() const {
    const std::string_view t = text();
    if (t == "true") return true;
    if (t == "false") return false;
    return !t.empty();
}

}  // namespace bc
