#pragma once
// Which network an interstitial opening or closing came from.

#include <string>

#include "ads/EventArgs.h"

namespace bc {

struct InterstitialEventArgs : EventArgs {
    std::string Red = "Unknown";

    void setRed(std::string r) { Red = std::move(r); }
    const std::string& getRed() const { return Red; }
};

}  // namespace bc
