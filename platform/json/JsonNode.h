#pragma once
// A lenient reading view over a parsed JSON document.
//
//   JsonParseResult r = parseJson(body);
//   if (!r) { logError("bad reply: " + r.error); return; }
//   int gap = (*r)["tiempo_entre_inter"].asInt();
//
// Reading rules (every reader works on every node, none throws):
// - a missing key or index gives a missing node, which reads as an empty text;
//   indexing a missing or scalar node gives a missing node again;
// - a JSON null and a container read as an empty text;
// - a number reads as its text as written in the document (integers as their
//   decimal value: "-0" reads "0"), a boolean as "true" / "false";
// - asInt / asDouble / asFloat read the text as a number with the invariant
//   culture (see InvariantNumber.h): 0 when it does not parse, integers
//   truncated toward zero, values beyond the type's range saturated;
// - asBool is true for "true", false for "false", otherwise true exactly when
//   the text is not empty (so the number 0 and the text "0" read true).
//
// A node is a cheap handle that keeps its document alive; copy it freely.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

namespace json_detail {
struct Document;
}

class JsonNode {
  public:
    enum class Kind : std::uint8_t { Missing, Null, Bool, Number, String, Array, Object };

    JsonNode() = default;  // a missing node

    Kind kind() const;
    bool exists() const { return kind() != Kind::Missing; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // The member named `key` of an object (its last value when the document
    // repeats the key); missing for anything else.
    JsonNode operator[](std::string_view key) const;
    // Element `index` of an array, or value `index` of an object in document order.
    JsonNode operator[](std::size_t index) const;
    // Elements of an array, members of an object; 0 for everything else.
    std::size_t size() const;
    // An object's keys in document order; empty for everything else.
    std::vector<std::string> keys() const;
    // The key of an object's value `index`; empty when there is none.
    std::string keyAt(std::size_t index) const;

    // The node's text (see the rules above). The view lives as long as any
    // node of the same document.
    std::string_view text() const;
    std::string asString() const { return std::string(text()); }
    int asInt() const;
    double asDouble() const;
    float asFloat() const;
    bool asBool() const;

    // Walks an array's elements or an object's values in document order.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonNode;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = JsonNode;

        Iterator() = default;
        JsonNode operator*() const { return (*parent_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++index_;
            return old;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        friend class JsonNode;
        Iterator(const JsonNode* parent, std::size_t index) : parent_(parent), index_(index) {}
        const JsonNode* parent_ = nullptr;
        std::size_t index_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

  private:
    friend struct JsonNodeAccess;
    JsonNode(std::shared_ptr<const json_detail::Document> doc, std::uint32_t node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const json_detail::Document> doc_;
    std::uint32_t node_ = 0;
};

// The outcome of parsing: the root node, or why the text was rejected.
struct JsonParseResult {
    std::optional<JsonNode> root;
    std::string error;

    explicit operator bool() const { return root.has_value(); }
    const JsonNode& operator*() const { return *root; }
    const JsonNode* operator->() const { return &*root; }
};

// Deepest nesting of arrays and objects that parseJson accepts.
inline constexpr std::size_t kMaxJsonDepth = 512;
// Largest text that parseJson accepts.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 30;

// Parses JSON (RFC 8259 grammar; a leading UTF-8 byte-order mark is skipped).
// Any value may be the root. The text of strings is read leniently, so that
// one odd byte does not lose a whole document: ill-formed UTF-8 and lone
// surrogate escapes become U+FFFD, raw control characters are kept as they
// came, and a number beyond the range of a double is kept as written (its
// readers give 0). Rejected, with a message saying where: bad syntax, trailing
// text, nesting deeper than kMaxJsonDepth, texts above kMaxJsonBytes.
// Never throws. A key repeated in one object keeps its first position and its
// last value.
JsonParseResult parseJson(std::string_view text);

}  // namespace bc
