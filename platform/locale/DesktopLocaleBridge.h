#pragma once
// The locale bridge of the desktop host: the POSIX locale of the process, from
// the first non-empty of LC_ALL, LC_MESSAGES and LANG ("es_ES.UTF-8",
// "pt_BR", "de_DE@euro"), with ICU naming the language in itself.
//
// No variable set, or the C / POSIX locale, reads as US English (en_US), as
// Java's default locale does. A value that is not a locale name throws, as the
// Android bridge does when it cannot answer, and the app falls back to "00".

#include <functional>
#include <optional>
#include <string>

#include "platform/locale/LocaleBridge.h"

namespace bc {

class DesktopLocaleBridge final : public LocaleBridge {
  public:
    // Reads an environment variable; empty optional when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // `env` defaults to the process environment, read at each call.
    explicit DesktopLocaleBridge(Environment env = {});

    std::string country() const override;
    std::string languageName() const override;
    std::string languageCode() const override;

  private:
    struct Parsed {
        std::string language;  // lower case, 2 or 3 letters
        std::string country;   // upper case letters or 3 digits; may be empty
    };
    Parsed current() const;

    Environment env_;
};

}  // namespace bc
