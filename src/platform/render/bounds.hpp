#pragma once
// An axis-aligned box in world units: a centre and half sizes along x, y and z.
#include "platform/math/types.hpp"

namespace platform {

struct Bounds {
    Vec3 center{0.0f};
    /// Half the size along each axis (never negative).
    Vec3 extents{0.0f};

    static Bounds fromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    /// Inclusive on every face.
    bool contains(const Vec3& p) const;
    /// Grows the box just enough to hold `p`.
    void encapsulate(const Vec3& p);
    void encapsulate(const Bounds& other);
    /// The box around this box's eight corners carried by `m` (an affine matrix).
    Bounds transformed(const Mat4& m) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace platform
