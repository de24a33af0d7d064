/*
 * Edits a spline point in place, keeping its handles in step with its position and tangent mode,
 * and flags it as changed.
 */
#include "platform/spline/spline_point.hpp"

#include <glm/geometric.hpp>

namespace platform {

namespace {
/// The handle opposite `moved` about `center` under `mode`; `other` is its current place.
Vec3 opposite(TangentMode mode, const Vec3& center, const Vec3& moved, const Vec3& other) {
    Vec3 arm = moved - center;
    switch (mode) {
        case TangentMode::SmoothMirrored:
            return center - arm;
        case TangentMode::SmoothFree: {
            float len = glm::length(arm);
            // A handle lying on the center gives no direction, and dividing by zero would yield
            // NaN.
            if (len <= 0.0f) return other;
            // Center 0, moved (2,0,0), other (0,3,0) gives (-3,0,0).
            return center - arm / len * glm::length(other - center);
        }
        case TangentMode::Broken:
            break;
    }
    return other;
}
}  // namespace

void SplinePoint::setPosition(const Vec3& p) {
    // Must be taken before position is overwritten, or the handles would stay behind.
    Vec3 delta = p - position;
    position = p;
    tangent += delta;
    tangent2 += delta;
    changed = true;
}

void SplinePoint::setTangent(const Vec3& handle) {
    tangent = handle;
    tangent2 = opposite(type, position, tangent, tangent2);
    changed = true;
}

void SplinePoint::setTangent2(const Vec3& handle) {
    tangent2 = handle;
    // Passes the old incoming handle, whose length SmoothFree keeps.
    tangent = opposite(type, position, tangent2, tangent);
    changed = true;
}

}  // namespace platform
