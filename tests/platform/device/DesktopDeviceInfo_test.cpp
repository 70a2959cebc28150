// The desktop device read from a made-up /proc and /sys tree.

#include "platform/device/DesktopDeviceInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// Each test builds its own fake machine: put() writes files under a temporary root, and read()
// makes a device that takes that root and a made-up environment in place of the real ones.
class DesktopDeviceInfoTest : public ::testing::Test {
  protected:
    void put(const std::string& path, const std::string& text) {
        // relative_path() drops the leading slash. Joining an absolute path would throw the
        // temporary root away and aim the write at the real /proc or /sys.
        fs::path full = dir.path() / fs::path(path).relative_path();
        fs::create_directories(full.parent_path());
        test::writeFile(full, text);
    }
    DesktopDeviceInfo read(std::map<std::string, std::string> env = {}) {
        // The map is captured by value, so the lookup doesn't depend on the parameter's lifetime.
        // A missing variable gives nullopt and an empty one an empty string, which lets the locale
        // test tell the two apart.
        return DesktopDeviceInfo({dir.path().string(), [env](const char* name) {
                                      auto it = env.find(name);
                                      return it == env.end() ? std::nullopt
                                                             : std::optional(it->second);
                                  }});
    }
    test::TempDir dir;
};

TEST_F(DesktopDeviceInfoTest, ReadsEveryFigureFromTheMachine) {
    // The source is in kB: 16318480 / 1024 is just over 15936 MB.
    put("/proc/meminfo", "MemTotal:       16318480 kB\nMemFree:         1000 kB\n");
    put("/proc/cpuinfo",
        "processor\t: 0\ncpu MHz\t\t: 2400.000\n\nprocessor\t: 1\ncpu MHz\t\t: 800.5\n\n"
        "processor\t: 2\n\nprocessor\t: 3\n");
    put("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3600000\n");
    // These figures are in kHz. The fastest core decides, so 4200000 gives 4200 MHz, and the
    // current speeds in cpuinfo are passed over when these files exist.
    put("/sys/devices/system/cpu/cpu1/cpufreq/cpuinfo_max_freq", "4200000\n");
    // Given in bytes: 8589934592 / 1048576 = 8192 MB. The second card states no memory size and
    // mustn't disturb the result.
    put("/sys/class/drm/card0/device/mem_info_vram_total", "8589934592\n");
    put("/sys/class/drm/card1/device/vendor", "0x8086\n");
    // The spaces and the newline around the name have to be trimmed, as the log line below shows.
    put("/sys/class/dmi/id/product_name", "  ThinkPad X1 Carbon\n");

    test::ScopedLog log;
    DesktopDeviceInfo device = read({{"LANG", "es_ES.UTF-8"}});
    EXPECT_EQ(device.systemMemorySizeMB(), 15936);
    EXPECT_EQ(device.processorCount(), 4);
    EXPECT_EQ(device.processorFrequencyMHz(), 4200);
    EXPECT_EQ(device.graphicsMemorySizeMB(), 8192);
    EXPECT_EQ(device.deviceModel(), "ThinkPad X1 Carbon");
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Spanish);
    EXPECT_TRUE(log.contains("device: ThinkPad X1 Carbon, 4 processors at 4200 MHz"));
}

TEST_F(DesktopDeviceInfoTest, MissingSourcesGiveTheStatedFallbacks) {
    // Nothing has been put in the folder yet, so each source is missing; even then the processor
    // count is 1, not 0.
    DesktopDeviceInfo nothing = read();
    EXPECT_EQ(nothing.systemMemorySizeMB(), 0);
    EXPECT_EQ(nothing.processorCount(), 1);
    EXPECT_EQ(nothing.processorFrequencyMHz(), 0);
    EXPECT_EQ(nothing.graphicsMemorySizeMB(), 0);
    EXPECT_EQ(nothing.deviceModel(), "Linux desktop");
    EXPECT_EQ(nothing.systemLanguage(), SystemLanguage::Unknown);

    // No cpufreq (a virtual machine) and no disclosed video memory.
    put("/proc/meminfo", "MemTotal: 4096000 kB\n");
    // With no cpufreq files the speed comes from here, with the fraction dropped: 2893.204 becomes
    // 2893.
    put("/proc/cpuinfo", "processor : 0\ncpu MHz : 2893.204\nprocessor : 1\ncpu MHz : 2893.204\n");
    // A name that is blank once trimmed counts as missing and gets the fallback.
    put("/sys/class/dmi/id/product_name", "\n");
    DesktopDeviceInfo vm = read();
    EXPECT_EQ(vm.processorFrequencyMHz(), 2893);
    EXPECT_EQ(vm.systemMemorySizeMB(), 4000);
    // The video memory expected here is half of the 4000 MB of system memory.
    EXPECT_EQ(vm.graphicsMemorySizeMB(), 2000);
    EXPECT_EQ(vm.deviceModel(), "Linux desktop");
}

TEST_F(DesktopDeviceInfoTest, LanguageComesFromTheFirstSetLocaleVariable) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage expected;
    };
    // The order is LC_ALL, LC_MESSAGES, LANG. An empty value is passed over as if unset, the C
    // locale names no language, and LC_CTYPE isn't consulted even when it stands alone.
    const Case cases[] = {
        {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}},
         SystemLanguage::French},
        {{{"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, SystemLanguage::German},
        {{{"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, SystemLanguage::Italian},
        {{{"LANG", "C.UTF-8"}}, SystemLanguage::Unknown},
        {{{"LC_CTYPE", "es_ES"}}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.env).systemLanguage(), c.expected) << systemLanguageName(c.expected);
    }
}

TEST_F(DesktopDeviceInfoTest, TheScreenIsPortraitFullHdUntilTheHostSetsIt) {
    DesktopDeviceInfo device = read();
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(device.screenHeight(), 1920);
    device.setScreenSize(1280, 720);
    EXPECT_EQ(device.screenWidth(), 1280);
    EXPECT_EQ(device.screenHeight(), 720);
}

// Uses the real machine, so it sits outside the fixture and checks bounds, not values. A frequency
// of 0 is accepted, since a system may not disclose it.
TEST(DesktopDeviceInfo, ThisMachineReportsPlausibleFigures) {
    DesktopDeviceInfo device;
    EXPECT_GT(device.systemMemorySizeMB(), 0);
    EXPECT_GE(device.processorCount(), 1);
    EXPECT_GE(device.processorFrequencyMHz(), 0);
    EXPECT_FALSE(device.deviceModel().empty());
}

}  // namespace
}  // namespace bc
