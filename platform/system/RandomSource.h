#pragma once
// Uniform random numbers for the app's choices (campaign rotation and the like).

namespace bc {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A whole number in [min, max); min itself when max <= min.
    virtual int uniformInt(int min, int max) = 0;
    // A number in [0, 1); never 1.
    virtual float uniformFloat() = 0;
};

}  // namespace bc
