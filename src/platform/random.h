#pragma once

namespace platform {

class Random {
  public:
    virtual ~Random() = default;
    // A whole number from low to high, both included. The generator is seeded
    // afresh from the clock before every draw.
    virtual int Draw(int low, int high) = 0;
};

}  // namespace platform
