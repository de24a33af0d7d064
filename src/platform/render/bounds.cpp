#include "platform/render/bounds.hpp"

#include <cmath>

namespace platform {

bool Bounds::contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::encapsulate(const Vec3& p) {
    *this = fromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::encapsulate(const Bounds& other) {
    *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

Bounds Bounds::transformed(const Mat4& m) const {
    // The new half sizes are the old ones carried by the absolute linear part: the tightest box
    // around the eight carried corners, without visiting them.
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            e[row] += std::abs(m[col][row]) * extents[col];
    return {c, e};
}

}  // namespace platform
