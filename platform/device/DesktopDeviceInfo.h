#pragma once
// The Linux machine as a device, read once when made:
//  - system memory: MemTotal of /proc/meminfo;
//  - processors: the "processor" entries of /proc/cpuinfo (at least 1);
//  - frequency: the highest cpuinfo_max_freq of /sys/devices/system/cpu/cpu*/cpufreq,
//    else the highest "cpu MHz" of /proc/cpuinfo, else 0;
//  - graphics memory: the largest /sys/class/drm/*/device/mem_info_vram_total;
//    without one (integrated or undisclosed graphics) half the system memory,
//    the share integrated graphics commonly may take;
//  - model: /sys/class/dmi/id/product_name, else "Linux desktop";
//  - language: the first set of LC_ALL, LC_MESSAGES, LANG.
// The screen is the host's window, 1080x1920 until the host says otherwise.

#include <functional>
#include <optional>
#include <string>

#include "platform/device/DeviceInfo.h"

namespace bc {

class DesktopDeviceInfo final : public DeviceInfo {
  public:
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;
    static constexpr const char* kUnknownModel = "Linux desktop";

    // Where the facts come from; tests point `root` at a made-up tree.
    struct Sources {
        std::string root = "/";
        std::function<std::optional<std::string>(const char* name)> env;  // empty: the process's
    };

    DesktopDeviceInfo();
    explicit DesktopDeviceInfo(Sources sources);

    // Called by the host when its window opens or changes size.
    void setScreenSize(int width, int height);

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int graphicsMemorySizeMB() const override { return graphicsMemoryMB_; }
    int systemMemorySizeMB() const override { return systemMemoryMB_; }
    int processorCount() const override { return processors_; }
    int processorFrequencyMHz() const override { return frequencyMHz_; }
    SystemLanguage systemLanguage() const override { return language_; }
    std::string deviceModel() const override { return model_; }

  private:
    int width_ = kDefaultScreenWidth;
    int height_ = kDefaultScreenHeight;
    int graphicsMemoryMB_ = 0;
    int systemMemoryMB_ = 0;
    int processors_ = 1;
    int frequencyMHz_ = 0;
    SystemLanguage language_ = SystemLanguage::Unknown;
    std::string model_ = kUnknownModel;
};

}  // namespace bc
