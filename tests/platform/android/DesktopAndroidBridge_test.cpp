/*
 * Checks the desktop bridge against files and environments made up for the test, so the real
 * machine's id and locale play no part. Tests write a machine-id file into a temporary folder,
 * build a bridge from it with a chosen key and variables, and ask it for a setting or the locale.
 * Where it has no sound answer it must throw AndroidBridgeError.
 */
#include "platform/android/DesktopAndroidBridge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/common/TempDir.h"

namespace bc {
namespace {

using test::TempDir;

// The temporary stream closes at the end of its statement, so the content is on disk before the
// path is returned. A second call in the same folder overwrites the first file.
std::string machineIdFile(const TempDir& dir, const std::string& content) {
    const std::string path = dir.file("machine-id");
    std::ofstream(path) << content;
    return path;
}

DesktopAndroidBridge bridge(const std::string& path, const std::string& key,
                            std::map<std::string, std::string> env = {}) {
    DesktopAndroidBridgeOptions o;
    o.machineIdPath = path;
    o.deviceIdKey = key;
    // The map is captured by value because the bridge calls this after bridge() has returned and
    // its parameters are gone.
    o.environment = [env](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    return DesktopAndroidBridge(o);
}

TEST(DesktopAndroidBridge, TheDeviceIdIsAStableKeyedHashOfTheMachineIdNeverTheIdItself) {
    TempDir dir;
    const std::string machineId = "4c4c4544004d3510804ac4c04f4a3332";
    const std::string path = machineIdFile(dir, machineId + "\n");
    const std::string id = bridge(path, "key-1").secureSetting("android_id");
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(machineId.find(id), std::string::npos);
    EXPECT_EQ(bridge(path, "key-1").secureSetting("android_id"), id) << "stable";
    EXPECT_NE(bridge(path, "key-2").secureSetting("android_id"), id) << "keyed";
    // The known HMAC-SHA256 of RFC 4231's second case: key "Jefe".
    EXPECT_EQ(DesktopAndroidBridge::deviceIdFrom("what do ya want for nothing?", "Jefe"),
              "5bdcc146bf60754e");
}

TEST(DesktopAndroidBridge, NoMachineIdMeansTheBridgeCannotAnswer) {
    TempDir dir;
    EXPECT_THROW(bridge(dir.file("missing"), "k").secureSetting("android_id"), AndroidBridgeError);
    // A file holding only a line break counts as having no id.
    EXPECT_THROW(bridge(machineIdFile(dir, "\n"), "k").secureSetting("android_id"),
                 AndroidBridgeError);
    EXPECT_EQ(bridge(machineIdFile(dir, "abc"), "k").secureSetting("bluetooth_name"), "");
}

TEST(DesktopAndroidBridge, TheDefaultLocaleIsTheEnvironments) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string country, language;
    };
    // Naming Case in the first entry lets the compiler deduce the list's type. The second entry
    // shows LC_ALL winning over LANG.
    for (const Case& c : {Case{{{"LANG", "es_ES.UTF-8"}}, "ES", "es"},
                          {{{"LC_ALL", "pt_BR"}, {"LANG", "es_ES"}}, "BR", "pt"},
                          {{{"LANG", "de"}}, "", "de"},
                          // No locale, or the C locale: US English, as Java takes it.
                          {{}, "US", "en"},
                          {{{"LANG", "C.UTF-8"}}, "US", "en"}}) {
        const JavaLocale l = bridge("/nonexistent", "k", c.env).defaultLocale();
        EXPECT_EQ(l.country, c.country);
        EXPECT_EQ(l.language, c.language);
    }
    // A hyphen is not the separator of a POSIX locale name, so this throws instead of falling back
    // to US English.
    EXPECT_THROW(bridge("/nonexistent", "k", {{"LANG", "es-ES"}}).defaultLocale(), AndroidBridgeError);
}

}  // namespace
}  // namespace bc
