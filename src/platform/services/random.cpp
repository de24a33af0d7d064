/*
 * Expands one 64-bit seed into four words of state and draws every number from them through
 * next(). Integers, floats and vectors all advance that same state, so adding, removing or
 * reordering calls changes everything drawn afterwards.
 */
#include "platform/services/random.hpp"

#include <cmath>

namespace platform {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    // splitmix moves the local seed on at each call, so the four words differ; an all-zero state
    // would make next() return zero for good.
    for (auto& s : s_)
        s = splitmix(seed);
}

uint64_t Random::next() {
    // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int32_t Random::range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first: from INT32_MIN to INT32_MAX the span is 4294967295, which overflows 32 bits.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(next() % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly; the largest result is 16777215/16777216.
    return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so x, y and z take their draws in a fixed order.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Points too near the centre are drawn again, as dividing by a tiny length gives no
        // dependable direction.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace platform
