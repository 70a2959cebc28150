/*
 * Answers the Android calls on a desktop. The device id is a keyed hash of the first line of the
 * machine id file, read again at each call, and the locale comes from a DesktopLocaleBridge over
 * the configured environment.
 */
#include "platform/android/DesktopAndroidBridge.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <fstream>

#include "platform/locale/DesktopLocaleBridge.h"

namespace bc {

DesktopAndroidBridge::DesktopAndroidBridge(DesktopAndroidBridgeOptions options)
    : options_(std::move(options)) {}

std::string DesktopAndroidBridge::deviceIdFrom(const std::string& machineId,
                                               const std::string& key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC returns null on failure; the length check covers the eight bytes read below.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest,
              &length) ||
        length < 8) {
        throw AndroidBridgeError("cannot hash the machine id");
    }
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < 8; ++i) {
        // Zero padding keeps two digits for each byte, so 10 becomes 0a and the id always has 16
        // digits.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string DesktopAndroidBridge::secureSetting(const std::string& name) const {
    if (name != "android_id") return {};
    std::ifstream in(options_.machineIdPath);
    std::string machineId;
    std::getline(in, machineId);
    // A trailing space or carriage return would change the hash. A file that cannot be opened
    // leaves the line empty and ends in the same throw as a blank one.
    while (!machineId.empty() && (machineId.back() == ' ' || machineId.back() == '\r'))
        machineId.pop_back();
    if (machineId.empty()) throw AndroidBridgeError("no machine id in " + options_.machineIdPath);
    return deviceIdFrom(machineId, options_.deviceIdKey);
}

JavaLocale DesktopAndroidBridge::defaultLocale() const {
    const DesktopLocaleBridge process(options_.environment);
    try {
        return JavaLocale{process.country(), process.languageCode()};
    } catch (const LocaleError& e) {
        // Callers expect AndroidBridgeError, so the locale code's own exception must not pass
        // through.
        throw AndroidBridgeError(e.what());
    }
}

}  // namespace bc
