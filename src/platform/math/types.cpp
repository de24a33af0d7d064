#include "platform/math/types.hpp"

#include <cmath>

namespace platform {

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len <= 1e-12f) return identityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

namespace {
// angleAxis() about one of the unit axes, to the last bit: the axis needs no normalising, and
// no turn (either zero) needs no sine or cosine, as sin(±0) is ±0 and cos(±0) is 1.
Quat turnAboutUnit(float degrees, const Vec3& unitAxis) {
    if (degrees == 0.0f) return Quat(1.0f, unitAxis * degrees);
    return glm::angleAxis(glm::radians(degrees), unitAxis);
}
}  // namespace

Quat fromEuler(const Vec3& degrees) {
    return turnAboutUnit(degrees.y, kUp) * turnAboutUnit(degrees.x, kRight) *
           turnAboutUnit(degrees.z, kForward);
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 toEuler(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; with R = Ry Rx Rz, element (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len <= 1e-12f) return identityRotation();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-6f) {
        // forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace platform
