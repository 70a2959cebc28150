#pragma once
// The Android bridge of the desktop host.
//
// "android_id" is derived from the machine's id (/etc/machine-id) by
// HMAC-SHA256 under a key (a setting), written as the first 8 bytes in lower-case
// hex, as Android writes its 64-bit id: stable across runs on one machine,
// different under another key, and never the machine id itself. A machine with
// no readable id makes the call throw. Other secure settings read empty.
//
// The default locale comes from the environment as the process's POSIX locale
// (LC_ALL, LC_MESSAGES, LANG); none set, or the C locale, is en_US as in Java;
// a value that is not a locale name makes the call throw.

#include <functional>
#include <optional>
#include <string>

#include "platform/android/AndroidBridge.h"

namespace bc {

struct DesktopAndroidBridgeOptions {
    std::string machineIdPath = "/etc/machine-id";
    std::string deviceIdKey;  // the HMAC key; the setting device_id_key
    // Reads an environment variable; empty: the process environment.
    std::function<std::optional<std::string>(const char* name)> environment;
};

class DesktopAndroidBridge final : public AndroidBridge {
  public:
    explicit DesktopAndroidBridge(DesktopAndroidBridgeOptions options);

    std::string secureSetting(const std::string& name) const override;
    JavaLocale defaultLocale() const override;

    // HMAC-SHA256 of `machineId` under `key`, its first 8 bytes as 16 hex digits.
    static std::string deviceIdFrom(const std::string& machineId, const std::string& key);

  private:
    DesktopAndroidBridgeOptions options_;
};

}  // namespace bc
