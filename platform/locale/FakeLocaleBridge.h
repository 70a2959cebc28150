#pragma once
// A locale bridge with settable answers. An empty `failure` answers; a
// non-empty one makes every call throw LocaleError with it.

#include <string>

#include "platform/locale/LocaleBridge.h"

namespace bc {

class FakeLocaleBridge final : public LocaleBridge {
  public:
    std::string countryValue = "ES";
    std::string languageNameValue = "español";
    std::string languageCodeValue = "es";
    std::string countryFailure;   // thrown by country()
    std::string languageFailure;  // thrown by languageName() and languageCode()

    std::string country() const override {
        if (!countryFailure.empty()) throw LocaleError(countryFailure);
        return countryValue;
    }
    std::string languageName() const override {
        if (!languageFailure.empty()) throw LocaleError(languageFailure);
        return languageNameValue;
    }
    std::string languageCode() const override {
        if (!languageFailure.empty()) throw LocaleError(languageFailure);
        return languageCodeValue;
    }
};

}  // namespace bc
