#pragma once
// What the app knows of the device it runs on: the screen, memory and
// processor figures the video-size classification reads, the system language
// and the product name.

#include <string>

#include "platform/device/SystemLanguage.h"

namespace bc {

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;

    // The screen (or window) in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Megabytes.
    virtual int graphicsMemorySizeMB() const = 0;
    virtual int systemMemorySizeMB() const = 0;
    virtual int processorCount() const = 0;
    // Megahertz; 0 when the device does not say.
    virtual int processorFrequencyMHz() const = 0;
    virtual SystemLanguage systemLanguage() const = 0;
    // The product name ("ThinkPad X1 Carbon", "Pixel 7").
    virtual std::string deviceModel() const = 0;
};

}  // namespace bc
