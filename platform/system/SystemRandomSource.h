#pragma once
// The real random source: a Mersenne Twister seeded from std::random_device.

#include <random>

#include "platform/system/SeededRandomSource.h"

namespace bc {

class SystemRandomSource final : public SeededRandomSource {
  public:
    SystemRandomSource() : SeededRandomSource(std::random_device{}()) {}
};

}  // namespace bc
