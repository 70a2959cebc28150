#pragma once
// An Android bridge with settable answers that counts its calls. A non-empty
// failure text makes the matching call throw AndroidBridgeError with it.

#include <map>
#include <string>

#include "platform/android/AndroidBridge.h"

namespace bc {

class FakeAndroidBridge final : public AndroidBridge {
  public:
    std::map<std::string, std::string> secureSettings{{"android_id", "9774d56d682e549c"}};
    JavaLocale locale{"ES", "es"};
    std::string secureFailure;  // thrown by secureSetting()
    std::string localeFailure;  // thrown by defaultLocale()
    mutable int secureReads = 0;
    mutable int localeReads = 0;

    std::string secureSetting(const std::string& name) const override {
        ++secureReads;
        if (!secureFailure.empty()) throw AndroidBridgeError(secureFailure);
        auto it = secureSettings.find(name);
        return it == secureSettings.end() ? std::string() : it->second;
    }
    JavaLocale defaultLocale() const override {
        ++localeReads;
        if (!localeFailure.empty()) throw AndroidBridgeError(localeFailure);
        return locale;
    }
};

}  // namespace bc
