#pragma once
// One point of a spline path: a position with two tangent handles and values that the path
// blends between points (colour, normal, size).
//
// The handles are positions in the same space as the point: `tangent` is the handle on the
// incoming side (toward the previous point), `tangent2` the one on the outgoing side. A
// segment from point a to point b is the cubic Bezier curve a.position, a.tangent2,
// b.tangent, b.position. A handle lying on its point makes that end of the segment straight.
#include <cstdint>

#include "platform/math/types.hpp"
#include "platform/scene/fields.hpp"

namespace platform {

/// How moving one handle moves the other (saved as its integer value).
enum class TangentMode : int32_t {
    /// The other handle mirrors it: opposite direction, same length.
    SmoothMirrored = 0,
    /// The handles move independently (a corner).
    Broken = 1,
    /// The other handle keeps its length and turns to the opposite direction.
    SmoothFree = 2,
};

struct SplinePoint {
    TangentMode type = TangentMode::SmoothMirrored;
    Vec3 position{0.0f};
    Color color = Color::white();
    /// Up direction of the path at this point (unit length).
    Vec3 normal = kUp;
    float size = 1.0f;
    Vec3 tangent{0.0f};
    Vec3 tangent2{0.0f};
    /// Set when the point is written through its path; cleared when the path measures
    /// itself again. Run time only, not saved.
    bool changed = false;

    /// A point with both handles on it (straight segments on either side).
    static SplinePoint at(const Vec3& position) {
        SplinePoint p;
        p.position = p.tangent = p.tangent2 = position;
        return p;
    }

    /// Moves the point and both handles with it.
    void setPosition(const Vec3& p);
    /// Sets the incoming handle; the outgoing one follows the tangent mode.
    void setTangent(const Vec3& handle);
    /// Sets the outgoing handle; the incoming one follows the tangent mode.
    void setTangent2(const Vec3& handle);

    /// Saved keys, in this order: _type, position, color, normal, size, tangent, tangent2.
    void visitFields(FieldVisitor& v) {
        v.field("_type", type);
        v.field("position", position);
        v.field("color", color);
        v.field("normal", normal);
        v.field("size", size);
        v.field("tangent", tangent);
        v.field("tangent2", tangent2);
    }
};

}  // namespace platform
