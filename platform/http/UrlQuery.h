#pragma once
// Builds the query part of an address with every key and value
// percent-encoded, so that no value (a device name, a category, a locale) can
// add parameters or break the address:
//
//   UrlQuery q;
//   q.add("pais", pais).add("categorias[]", "a&b");
//   url = base + "get_campanas_cliente" + q.str();   // "?pais=ES&categorias%5B%5D=a%26b"

#include <string>
#include <string_view>

namespace bc {

// Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) becomes %XX.
std::string percentEncode(std::string_view text);

class UrlQuery {
  public:
    UrlQuery& add(std::string_view key, std::string_view value);
    UrlQuery& add(std::string_view key, long long value);
    // "?k=v&k2=v2" in the order added; empty when nothing was added.
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

}  // namespace bc
