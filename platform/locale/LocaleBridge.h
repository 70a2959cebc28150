#pragma once
// The device's locale as the app reads it through the Android bridge: the
// current activity's configuration locale. Each call throws LocaleError when
// the platform cannot answer; callers log the message and use their fallback.

#include <stdexcept>
#include <string>

namespace bc {

class LocaleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LocaleBridge {
  public:
    virtual ~LocaleBridge() = default;

    // The locale's country code as the platform gives it ("ES", "BR"); empty
    // when the locale names no country.
    virtual std::string country() const = 0;
    // The locale's language named in that language, UTF-8 ("español",
    // "Deutsch", "English", "日本語").
    virtual std::string languageName() const = 0;
    // The locale's language code ("es", "de").
    virtual std::string languageCode() const = 0;
};

}  // namespace bc
