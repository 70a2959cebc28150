#pragma once
// Which network a rewarded video became ready on or gave its reward from.

#include <string>

#include "ads/EventArgs.h"

namespace bc {

struct IncentivadoEventArgs : EventArgs {
    std::string Red = "Unknown";

    void setRed(std::string r) { Red = std::move(r); }
    const std::string& getRed() const { return Red; }
};

}  // namespace bc
