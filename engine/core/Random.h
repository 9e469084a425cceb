#pragma once
// The one seedable pseudo-random generator of the engine (xoshiro128**). Its sequence is
// fixed by the seed on every platform, so a seeded headless run repeats exactly.
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x1B0Eu) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();

    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);

  private:
    uint32_t _s[4] = {};
};

} // namespace engine
