/*
 * Answers each DeviceInfo query from a public field read at call time, so a change made between
 * two calls shows in the second.
 */
#pragma once
// A device whose every figure a test sets directly: FakeDeviceInfo d; d.processorFrequency = 1500;

#include <string>

#include "platform/device/DeviceInfo.h"

namespace bc {

// Each field has a default, so a test sets just those it depends on. Values are neither checked
// nor derived from one another: zero or negative figures come back as they are.
struct FakeDeviceInfo final : DeviceInfo {
    int width = 1080;
    int height = 1920;
    int graphicsMemoryMB = 2048;
    int systemMemoryMB = 4096;
    int processors = 8;
    int processorFrequency = 2000;
    SystemLanguage language = SystemLanguage::English;
    std::string model = "Fake phone";

    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    int graphicsMemorySizeMB() const override { return graphicsMemoryMB; }
    int systemMemorySizeMB() const override { return systemMemoryMB; }
    int processorCount() const override { return processors; }
    int processorFrequencyMHz() const override { return processorFrequency; }
    SystemLanguage systemLanguage() const override { return language; }
    std::string deviceModel() const override { return model; }
};

}  // namespace bc
