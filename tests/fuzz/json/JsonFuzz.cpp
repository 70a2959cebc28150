// Feeds arbitrary bytes to parseJson and, when a document comes back, reads
// every node with every reader and checks that the readers agree with each
// other. Any crash, sanitizer report or broken invariant is a finding.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Utf8.h"
#include "platform/json/InvariantNumber.h"
#include "platform/json/JsonNode.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool wellFormed(std::string_view s) {
    while (!s.empty()) {
        const int n = bc::utf8Sequence(s);
        if (n < 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::size_t budget = 0;  // nodes still to visit for this input

void walk(const bc::JsonNode& n) {
    if (budget == 0) return;
    --budget;
    check(n.exists());
    const std::string text = n.asString();
    check(text == n.text());
    (void)n.asDouble();
    (void)n.asFloat();
    const int i = n.asInt();
    const bool b = n.asBool();
    check(b == (text == "false" ? false : !text.empty()));
    if (!bc::parseInvariantNumber(text)) check(i == 0);
    // Ill-formed UTF-8 never survives parsing, so no key can hold a raw 0xff.
    check(!n["missing key that no input names \xff"].exists());
    check(wellFormed(text));
    check(!n[n.size()].exists());

    const std::size_t count = n.size();
    if (n.isObject()) {
        const auto keys = n.keys();
        check(keys.size() == count);
        for (std::size_t k = 0; k < count; ++k) {
            check(n.keyAt(k) == keys[k]);
            check(wellFormed(keys[k]));
            // A key finds its own value: keys are unique after parsing.
            check(n[std::string_view(keys[k])].text() == n[k].text());
            check(n[std::string_view(keys[k])].kind() == n[k].kind());
        }
    } else if (n.isArray()) {
        check(n.keys().empty());
    } else {
        check(count == 0);
    }
    std::size_t seen = 0;
    for (bc::JsonNode child : n) {
        ++seen;
        walk(child);
    }
    check(seen == count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)bc::parseInvariantNumber(text.substr(0, 64));

    const bc::JsonParseResult r = bc::parseJson(text);
    check(r.root.has_value() == r.error.empty());
    if (r) {
        budget = 100000;
        walk(*r);
    }
    // The configuration reply is read with one character cut at each end.
    if (size >= 2) (void)bc::parseJson(text.substr(1, size - 2));
    return 0;
}
