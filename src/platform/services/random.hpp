#pragma once
// Seeded random numbers: the same seed gives the same sequence on every machine.
#include <cstdint>

#include "platform/math/types.hpp"

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    uint64_t next();
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t range(int32_t minInclusive, int32_t maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float value();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();

private:
    uint64_t s_[4];
};

}  // namespace platform
