#pragma once
// The few Android classes the install analytics reach through the engine's
// bridge: the secure setting of the current activity's content resolver
// (Settings.Secure.getString) and the default java.util.Locale. Each call
// throws AndroidBridgeError when the platform cannot answer (no activity, no
// locale); callers log the message and stop the step that needed it.

#include <stdexcept>
#include <string>

namespace bc {

class AndroidBridgeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What Locale.getDefault() gives: getCountry() and getLanguage().
struct JavaLocale {
    std::string country;   // normally two upper-case letters; empty when none
    std::string language;  // normally two lower-case letters
};

class AndroidBridge {
  public:
    virtual ~AndroidBridge() = default;

    // Settings.Secure.getString(activity.getContentResolver(), name); empty for a
    // setting the device does not have.
    virtual std::string secureSetting(const std::string& name) const = 0;
    // java.util.Locale.getDefault().
    virtual JavaLocale defaultLocale() const = 0;
};

}  // namespace bc
