// Builds a Document from nlohmann/json's SAX events. Our own tree, rather than
// nlohmann's, keeps every number as the text the document wrote, keeps object
// members in document order, and lets us cap the nesting depth: the parser
// itself keeps an explicit stack, so deep input cannot overflow ours either.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonNode.h"

namespace bc {

struct JsonNodeAccess {
    static JsonNode make(std::shared_ptr<const json_detail::Document> doc, std::uint32_t node) {
        return JsonNode(std::move(doc), node);
    }
};

namespace {

using json_detail::Document;
using json_detail::Node;
using Kind = JsonNode::Kind;
using json = nlohmann::json;

// Above this many members an open object indexes its keys, so that a document
// with a huge object still finds repeated keys in constant time.
constexpr std::size_t kIndexAbove = 16;

struct Frame {
    bool object = false;
    std::vector<Node> children;
    std::uint32_t keyOffset = 0;  // the key waiting for its value
    std::uint32_t keyLength = 0;
    std::unique_ptr<std::unordered_map<std::string, std::uint32_t>> index;
};

class Builder {
  public:
    explicit Builder(Document& doc) : doc_(doc) {}

    const std::string& error() const { return error_; }
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // ---- nlohmann SAX interface ----
    bool null() { return add(scalar(Kind::Null, 0, 0)); }
    bool boolean(bool v) {
        return add(v ? scalar(Kind::Bool, json_detail::kTrueOffset, 4)
                     : scalar(Kind::Bool, json_detail::kFalseOffset, 5));
    }
    bool number_integer(json::number_integer_t v) {
        return addText(Kind::Number, std::to_string(v));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return addText(Kind::Number, std::to_string(v));
    }
    bool number_float(json::number_float_t, const json::string_t& written) {
        return addText(Kind::Number, written);
    }
    bool string(json::string_t& s) { return addText(Kind::String, s); }
    bool binary(json::binary_t&) {
        fail("binary values are not JSON");
        return false;
    }
    bool start_object(std::size_t) { return open(true); }
    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        f.keyOffset = append(k);
        f.keyLength = static_cast<std::uint32_t>(k.size());
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        fail(withoutTag(e.what()));
        return false;
    }

  private:
    static Node scalar(Kind kind, std::uint32_t offset, std::uint32_t length) {
        Node n;
        n.kind = kind;
        n.textOffset = offset;
        n.textLength = length;
        return n;
    }

    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    static std::string withoutTag(std::string what) {
        if (!what.empty() && what.front() == '[') {
            const auto end = what.find("] ");
            if (end != std::string::npos) what.erase(0, end + 2);
        }
        return what;
    }

    std::uint32_t append(std::string_view s) {
        const auto offset = static_cast<std::uint32_t>(doc_.pool.size());
        doc_.pool.append(s);
        return offset;
    }

    bool addText(Kind kind, std::string_view s) {
        const std::uint32_t offset = append(s);
        return add(scalar(kind, offset, static_cast<std::uint32_t>(s.size())));
    }

    bool open(bool object) {
        if (frames_.size() >= kMaxJsonDepth) {
            fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            return false;
        }
        frames_.emplace_back();
        frames_.back().object = object;
        return true;
    }

    bool close() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        Node n;
        n.kind = f.object ? Kind::Object : Kind::Array;
        n.first = static_cast<std::uint32_t>(doc_.nodes.size());
        n.count = static_cast<std::uint32_t>(f.children.size());
        doc_.nodes.insert(doc_.nodes.end(), f.children.begin(), f.children.end());
        return add(n);
    }

    bool add(Node n) {
        if (frames_.empty()) {
            doc_.root = static_cast<std::uint32_t>(doc_.nodes.size());
            doc_.nodes.push_back(n);
            return true;
        }
        Frame& f = frames_.back();
        if (!f.object) {
            f.children.push_back(n);
            return true;
        }
        n.keyOffset = f.keyOffset;
        n.keyLength = f.keyLength;
        const std::string_view key = doc_.key(n);
        if (const auto at = find(f, key)) {
            f.children[*at] = n;  // a repeated key: the last value wins, in the first place
            return true;
        }
        f.children.push_back(n);
        remember(f, key, static_cast<std::uint32_t>(f.children.size() - 1));
        return true;
    }

    std::optional<std::uint32_t> find(const Frame& f, std::string_view key) const {
        if (f.index) {
            const auto it = f.index->find(std::string(key));
            if (it == f.index->end()) return std::nullopt;
            return it->second;
        }
        for (std::uint32_t i = 0; i < f.children.size(); ++i) {
            if (doc_.key(f.children[i]) == key) return i;
        }
        return std::nullopt;
    }

    void remember(Frame& f, std::string_view key, std::uint32_t at) {
        if (f.index) {
            f.index->emplace(std::string(key), at);
        } else if (f.children.size() > kIndexAbove) {
            f.index = std::make_unique<std::unordered_map<std::string, std::uint32_t>>();
            for (std::uint32_t i = 0; i < f.children.size(); ++i) {
                f.index->emplace(std::string(doc_.key(f.children[i])), i);
            }
        }
    }

    Document& doc_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

JsonParseResult parseJson(std::string_view text) {
    JsonParseResult result;
    if (text.size() > kMaxJsonBytes) {
        result.error = "document of " + std::to_string(text.size()) + " bytes is larger than " +
                       std::to_string(kMaxJsonBytes);
        return result;
    }
    // nlohmann's lexer takes a NUL byte for the end of the input, which would
    // quietly drop whatever follows. A raw NUL is never valid JSON anyway.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        result.error = "NUL byte at offset " + std::to_string(nul);
        return result;
    }
    // Said here in one quick scan, not byte by byte by the lexer.
    std::string_view body = text;
    if (body.starts_with(json_detail::kUtf8Bom)) body.remove_prefix(json_detail::kUtf8Bom.size());
    if (body.find_first_not_of(" \t\n\r") == std::string_view::npos) {
        result.error = "no value: the text is empty or only blanks";
        return result;
    }
    auto doc = std::make_shared<Document>();
    Builder builder(*doc);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {  // bad_alloc on a huge document, mostly
        builder.fail(std::string("parse failed: ") + e.what());
    }
    if (!ok) {
        result.error = builder.error().empty() ? "not a JSON document" : builder.error();
        return result;
    }
    const std::uint32_t root = doc->root;
    result.root = JsonNodeAccess::make(std::move(doc), root);
    return result;
}

}  // namespace bc
