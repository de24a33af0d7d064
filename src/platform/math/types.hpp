#pragma once
// Vector, rotation and colour types of the engine layer.
//
// Axes: +X right, +Y up, +Z forward. A positive rotation about +Y turns +Z toward +X.
// Euler angles are in degrees and apply Z first, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel nominally 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

Color lerp(const Color& a, const Color& b, float t);

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// Identity rotation (glm's quaternion constructor takes w first).
inline Quat identityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat fromEuler(const Vec3& degrees);
/// Euler angles in degrees (each in 0..360) of a rotation, inverse of fromEuler.
Vec3 toEuler(const Quat& q);
/// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace platform
