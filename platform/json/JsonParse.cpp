// Reads JSON into a Document with one pass over the text. The grammar is
// strict (RFC 8259); the text inside strings is not: a server that sends a
// Latin-1 name, a raw line break in a description or a number no double holds
// still gets the rest of its document read. Nesting lives on an explicit
// stack, so deep input cannot overflow ours.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Utf8.h"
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

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// Above this many members an open object indexes its keys, so that a document
// with a huge object still finds repeated keys in constant time.
constexpr std::size_t kIndexAbove = 16;

struct Frame {
    bool object = false;
    std::size_t start = 0;  // its first value on the parser's stack
    std::uint32_t keyOffset = 0;  // the key waiting for its value
    std::uint32_t keyLength = 0;
    std::unique_ptr<std::unordered_map<std::string, std::uint32_t>> index;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

class Parser {
  public:
    Parser(std::string_view text, Document& doc) : s_(text), doc_(doc) {}

    // Parses the whole text; on failure error() says where and why.
    bool run() {
        if (s_.starts_with(json_detail::kUtf8Bom)) i_ = json_detail::kUtf8Bom.size();
        // A value takes two bytes at least ("0,"): room for the most a text of
        // this size can hold, up to a million, so that the stack never moves.
        // Pages are touched only as values arrive.
        stack_.reserve(std::min<std::size_t>(s_.size() / 2 + 1, std::size_t{1} << 20));
        for (;;) {
            if (!value()) return false;
            // After a value: close containers or move to the next member.
            for (;;) {
                skipBlanks();
                if (frames_.empty()) {
                    if (i_ != s_.size()) return fail("unexpected text after the document");
                    return true;
                }
                if (i_ == s_.size()) return fail("unexpected end of text");
                const char c = s_[i_];
                const bool object = frames_.back().object;
                if (c == ',') {
                    ++i_;
                    if (object && !key()) return false;
                    break;
                }
                if (c == (object ? '}' : ']')) {
                    ++i_;
                    close();
                    continue;
                }
                return fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
    }

    const std::string& error() const { return error_; }

  private:
    // Reads one scalar, or opens a container and reads up to its first value.
    bool value() {
        for (;;) {
            skipBlanks();
            if (i_ == s_.size()) return fail("unexpected end of text, expected a value");
            const char c = s_[i_];
            if (c == '{' || c == '[') {
                ++i_;
                if (!open(c == '{')) return false;
                skipBlanks();
                if (i_ < s_.size() && s_[i_] == (c == '{' ? '}' : ']')) {
                    ++i_;
                    close();
                    return true;
                }
                if (c == '{' && !key()) return false;
                continue;
            }
            if (c == '"') {
                const std::uint32_t offset = pool();
                if (!string()) return false;
                return add(scalar(Kind::String, offset, pool() - offset));
            }
            if (c == '-' || isDigit(c)) return number();
            if (literal("true")) return add(scalar(Kind::Bool, json_detail::kTrueOffset, 4));
            if (literal("false")) return add(scalar(Kind::Bool, json_detail::kFalseOffset, 5));
            if (literal("null")) return add(scalar(Kind::Null, 0, 0));
            return fail("expected a value");
        }
    }

    // A member's key and its colon; the value follows.
    bool key() {
        skipBlanks();
        if (i_ == s_.size() || s_[i_] != '"') return fail("expected a key in quotes");
        Frame& f = frames_.back();
        const std::uint32_t offset = pool();
        if (!string()) return false;
        f.keyOffset = offset;
        f.keyLength = pool() - offset;
        skipBlanks();
        if (i_ == s_.size() || s_[i_] != ':') return fail("expected ':'");
        ++i_;
        return true;
    }

    // A string at s_[i_] (the opening quote), appended decoded to the pool.
    bool string() {
        std::string& out = doc_.pool;
        ++i_;
        for (;;) {
            // Plain bytes in one piece: the common case.
            const std::size_t start = i_;
            while (i_ < s_.size()) {
                const auto c = static_cast<unsigned char>(s_[i_]);
                if (c == '"' || c == '\\' || c >= 0x80) break;
                ++i_;  // control characters included: kept as they came
            }
            out.append(s_.substr(start, i_ - start));
            if (i_ == s_.size()) return fail("unterminated string");
            const char c = s_[i_];
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c == '\\') {
                if (!escape(out)) return false;
                continue;
            }
            const int n = utf8Sequence(s_.substr(i_));
            if (n > 0) {
                out.append(s_.substr(i_, n));
                i_ += n;
            } else {
                out.append(kReplacement);
                i_ += -n;
            }
        }
    }

    bool escape(std::string& out) {
        ++i_;
        if (i_ == s_.size()) return fail("unterminated string");
        const char c = s_[i_++];
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: --i_; return fail("unknown escape");
        }
        std::uint32_t cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xd800 && cp <= 0xdbff && s_.substr(i_).starts_with("\\u")) {
            const std::size_t back = i_;
            i_ += 2;
            std::uint32_t low = 0;
            if (!hex4(low)) return false;
            if (low >= 0xdc00 && low <= 0xdfff) {
                appendUtf8(out, 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00));
                return true;
            }
            i_ = back;  // not its pair: the next escape stands on its own
        }
        if (cp >= 0xd800 && cp <= 0xdfff) {
            out.append(kReplacement);  // a lone surrogate is ill-formed text
        } else {
            appendUtf8(out, cp);
        }
        return true;
    }

    bool hex4(std::uint32_t& cp) {
        if (s_.size() - i_ < 4) return fail("short \\u escape");
        for (int k = 0; k < 4; ++k) {
            const int h = hexValue(s_[i_ + k]);
            if (h < 0) return fail("bad hexadecimal digit in \\u escape");
            cp = cp * 16 + static_cast<std::uint32_t>(h);
        }
        i_ += 4;
        return true;
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, kept as written;
    // one beyond a double is still a number (its readers give 0).
    bool number() {
        const std::size_t start = i_;
        if (s_[i_] == '-') ++i_;
        if (i_ == s_.size() || !isDigit(s_[i_])) return fail("expected a digit");
        if (s_[i_] == '0') {
            ++i_;
        } else {
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        }
        bool integer = true;
        if (i_ < s_.size() && s_[i_] == '.') {
            integer = false;
            ++i_;
            if (i_ == s_.size() || !isDigit(s_[i_])) return fail("expected a digit after '.'");
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            integer = false;
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (i_ == s_.size() || !isDigit(s_[i_])) return fail("expected a digit in the exponent");
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        }
        std::string_view written = s_.substr(start, i_ - start);
        if (integer && written == "-0") written = "0";  // integers read as their value
        const std::uint32_t offset = pool();
        doc_.pool.append(written);
        return add(scalar(Kind::Number, offset, static_cast<std::uint32_t>(written.size())));
    }

    bool literal(std::string_view word) {
        if (!s_.substr(i_).starts_with(word)) return false;
        i_ += word.size();
        return true;
    }

    void skipBlanks() {
        while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
    }

    std::uint32_t pool() const { return static_cast<std::uint32_t>(doc_.pool.size()); }

    bool fail(std::string_view why) {
        std::size_t line = 1, column = 1;
        for (std::size_t k = 0; k < i_ && k < s_.size(); ++k) {
            if (s_[k] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error_ = "parse error at line " + std::to_string(line) + ", column " +
                 std::to_string(column) + ": " + std::string(why);
        return false;
    }

    static Node scalar(Kind kind, std::uint32_t offset, std::uint32_t length) {
        Node n;
        n.kind = kind;
        n.textOffset = offset;
        n.textLength = length;
        return n;
    }

    bool open(bool object) {
        if (frames_.size() >= kMaxJsonDepth) {
            error_ = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        frames_.emplace_back();
        frames_.back().object = object;
        frames_.back().start = stack_.size();
        return true;
    }

    // Moves the innermost container's values from the stack to the document.
    void close() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        const std::size_t count = stack_.size() - f.start;
        Node n;
        n.kind = f.object ? Kind::Object : Kind::Array;
        n.first = static_cast<std::uint32_t>(doc_.nodes.size());
        n.count = static_cast<std::uint32_t>(count);
        // The root's members and the root are the document's last nodes: room
        // for exactly those, not a doubling for the one after them.
        if (frames_.empty()) doc_.nodes.reserve(doc_.nodes.size() + count + 1);
        doc_.nodes.insert(doc_.nodes.end(), stack_.begin() + static_cast<std::ptrdiff_t>(f.start),
                          stack_.end());
        stack_.resize(f.start);
        add(n);
    }

    bool add(Node n) {
        if (frames_.empty()) {
            doc_.root = static_cast<std::uint32_t>(doc_.nodes.size());
            doc_.nodes.push_back(n);
            return true;
        }
        Frame& f = frames_.back();
        if (!f.object) {
            stack_.push_back(n);
            return true;
        }
        n.keyOffset = f.keyOffset;
        n.keyLength = f.keyLength;
        const std::string_view key = doc_.key(n);
        if (const auto at = find(f, key)) {
            stack_[f.start + *at] = n;  // a repeated key: the last value wins, in the first place
            return true;
        }
        stack_.push_back(n);
        remember(f, key, static_cast<std::uint32_t>(stack_.size() - f.start - 1));
        return true;
    }

    // The position of `key` among the open object's members.
    std::optional<std::uint32_t> find(const Frame& f, std::string_view key) const {
        if (f.index) {
            const auto it = f.index->find(std::string(key));
            if (it == f.index->end()) return std::nullopt;
            return it->second;
        }
        for (std::size_t k = f.start; k < stack_.size(); ++k) {
            if (doc_.key(stack_[k]) == key) return static_cast<std::uint32_t>(k - f.start);
        }
        return std::nullopt;
    }

    void remember(Frame& f, std::string_view key, std::uint32_t at) {
        if (f.index) {
            f.index->emplace(std::string(key), at);
        } else if (stack_.size() - f.start > kIndexAbove) {
            f.index = std::make_unique<std::unordered_map<std::string, std::uint32_t>>();
            for (std::size_t k = f.start; k < stack_.size(); ++k) {
                f.index->emplace(std::string(doc_.key(stack_[k])),
                                 static_cast<std::uint32_t>(k - f.start));
            }
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    Document& doc_;
    std::vector<Frame> frames_;
    // The values of every open container, innermost last: one vector for all
    // of them, so nesting costs no allocation of its own.
    std::vector<Node> stack_;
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
    // Said here in one quick scan, not byte by byte.
    std::string_view body = text;
    if (body.starts_with(json_detail::kUtf8Bom)) body.remove_prefix(json_detail::kUtf8Bom.size());
    if (body.find_first_not_of(" \t\n\r") == std::string_view::npos) {
        result.error = "no value: the text is empty or only blanks";
        return result;
    }
    auto doc = std::make_shared<Document>();
    Parser parser(text, *doc);
    bool ok = false;
    try {
        ok = parser.run();
    } catch (const std::exception& e) {  // bad_alloc on a huge document, mostly
        result.error = std::string("parse failed: ") + e.what();
        return result;
    }
    if (!ok) {
        result.error = parser.error().empty() ? "not a JSON document" : parser.error();
        return result;
    }
    const std::uint32_t root = doc->root;
    result.root = JsonNodeAccess::make(std::move(doc), root);
    return result;
}

}  // namespace bc
