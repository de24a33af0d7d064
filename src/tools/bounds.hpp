#pragma once
// An axis-aligned box in world units, given by its centre and size.
#include <glm/common.hpp>

#include "platform/math/types.hpp"

namespace Tarvok::Extentions {

struct Bounds {
    platform::Vec3 center{0.0f};
    platform::Vec3 size{0.0f};

    Bounds() = default;
    Bounds(const platform::Vec3& c, const platform::Vec3& s) : center(c), size(s) {}
    static Bounds FromMinMax(const platform::Vec3& lo, const platform::Vec3& hi) {
        return {(lo + hi) * 0.5f, hi - lo};
    }

    platform::Vec3 extents() const { return size * 0.5f; }
    platform::Vec3 min() const { return center - extents(); }
    platform::Vec3 max() const { return center + extents(); }
    bool Contains(const platform::Vec3& p) const {
        return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
    }
    /// Grows to hold `p`.
    void Encapsulate(const platform::Vec3& p) {
        *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
    }
    /// Grows to hold `b`.
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
};

}  // namespace Tarvok::Extentions
